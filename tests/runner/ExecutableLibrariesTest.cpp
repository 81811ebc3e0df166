#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Libraries the app opens when a tool first needs them: none may come back as a library the
// loader maps at exec, where each costs the first frame and the idle memory its pages.
TEST(ExecutableLibrariesTest, TheLoaderMapsNoLibraryThatIsOpenedOnFirstUse) {
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    loader.setProcessEnvironment(environment);
    loader.start(QStringLiteral(ZORVIK_EXECUTABLE), {});
    ASSERT_TRUE(loader.waitForFinished(30'000));
    const QString mapped = QString::fromLocal8Bit(loader.readAllStandardOutput());
    ASSERT_TRUE(mapped.contains(QStringLiteral("libQt6Core.so"))) << mapped.toStdString();

    for (const char* library :
         {"libllama.so", "libggml", "libpulse.so", "libsecret-1.so", "libddcutil.so", "libzip.so",
          "libQt6Svg.so", "libQt6Concurrent.so", "libxcb-res.so", "libxcb-xtest.so",
          "libsimdjson.so", "libdeflate.so"}) {
        SCOPED_TRACE(library);
        EXPECT_FALSE(mapped.contains(QString::fromLatin1(library)));
    }
}

} // namespace
