// A test window that hosts the agent usage view the way the status menu will: the real provider,
// secret store and user defaults, pointed at a usage server and a home folder of the caller's.
// Used by scripts/agent-usage-screens.sh.

#include "platform/linux/JsonFileKeyValueStore.h"
#include "platform/linux/LibsecretSecretStore.h"
#include "runner/menu/AgentUsageMenuView.h"
#include "runner/usage/ClaudeUsageProvider.h"
#include "runner/usage/NetworkUsageTransport.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QSslCertificate>
#include <QVBoxLayout>

#include <cstdio>

using namespace zorvik;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({"home", "Folder that holds .claude.", "folder"});
    options.addOption({"usage-url", "HTTPS address of the usage endpoint.", "url"});
    options.addOption({"ca", "PEM certificate the usage server is trusted with.", "file"});
    options.addOption({"defaults", "User-defaults file.", "file"});
    options.process(app);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (options.isSet("ca")) {
        QFile ca(options.value("ca"));
        ca.open(QIODevice::ReadOnly);
        tls.setCaCertificates(QSslCertificate::fromData(ca.readAll()));
    }
    LibsecretSecretStore secrets;
    JsonFileKeyValueStore defaults(options.value("defaults"));
    ClaudeUsageProvider::Environment environment;
    environment.secrets = &secrets;
    environment.home = options.value("home");
    environment.usageUrl = QUrl(options.value("usage-url"));
    environment.makeTransport = [tls] { return std::make_unique<NetworkUsageTransport>(tls); };

    AgentUsageMenuView::Dependencies dependencies;
    dependencies.userDefaults = &defaults;
    dependencies.provider = std::make_unique<ClaudeUsageProvider>(environment);
    dependencies.track = [](const QString& name, const QMap<QString, QString>& props) {
        std::printf("telemetry %s %s\n", qPrintable(name), qPrintable(props.value("agent")));
        std::fflush(stdout);
    };
    QWidget window;
    window.setWindowTitle(QStringLiteral("Agent usage test window"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* view = new AgentUsageMenuView(std::move(dependencies));
    layout->addWidget(view);
    // The status menu reopens at the new height; this window just follows it.
    view->onToggleExpand = [view] { view->applyLayoutForState(); };
    window.show();
    view->menuWillOpen();
    return app.exec();
}
