// A window of another application for end-to-end runs of paste-back: one text field, whose
// text is printed on a line of its own after every change.
#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("Paste target"));
    field.resize(480, 60);
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString& text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    field.show();
    return QApplication::exec();
}
