/*
 * Checks that MathRenderer loads a JavaScript bundle from a file and draws the TeX it is asked for
 * through the bundle's ZorvikMath.render. It reports through loadFinished and formulaReady. The
 * fixture writes bundles into a temporary folder and records both signals. Tests wait on those
 * records, then read results back with find, keyed by TeX and display mode. A formula the bundle
 * throws on leaves find empty, and so does any request when the bundle failed to load.
 */
#include "app/core/markdown/MathRenderer.h"

#include "support/FutureWait.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zorvik {
namespace {

using test::waitUntil;

// A bundle in MathJax's place: a formula is drawn as an SVG 2 em wide and 1 em high that
// carries its TeX; "\bad" cannot be drawn.
constexpr char kBundle[] = R"(
var ZorvikMath = {
    render: (tex, display) => {
        if (tex === "\\bad") throw new Error("no such macro");
        return '<svg viewBox="0 -750 2000 1000" fill="currentColor"><!--' + tex + (display ? " display" : "") + '--></svg>';
    }
};
)";

class MathRendererTest : public ::testing::Test {
protected:
    // Writes the text under name in the temporary folder and returns its path; a failed open is
    // reported but the path is returned either way.
    QString writeBundle(const QByteArray& text, const QString& name = "bundle.js") {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // loads collects each load result in order and ready counts drawn formulas; the renderer is
    // the connection context, so the lambdas stop with it.
    void watch(MathRenderer& renderer) {
        QObject::connect(&renderer, &MathRenderer::loadFinished, &renderer,
                         [this](bool ok, qint64) { loads.push_back(ok); });
        QObject::connect(&renderer, &MathRenderer::formulaReady, &renderer, [this] { ++ready; });
    }

    QTemporaryDir dir;
    std::vector<bool> loads;
    int ready = 0;
};

TEST_F(MathRendererTest, FormulasAreDrawnInTurnInTheTextColourAtTheFontsSize) {
    MathRenderer renderer(writeBundle(kBundle), 16, QColor("#336699"));
    watch(renderer);
    renderer.request("\\bad", false);
    renderer.request("x^2", false);
    renderer.request("x^2", false); // asked once only
    renderer.request("x^2", true);
    // Two formulas are drawn, inline and display x^2; "\bad" throws in the bundle and raises no
    // formulaReady.
    ASSERT_TRUE(waitUntil([&] { return ready == 2; }));

    // One successful load for four requests: the bundle is loaded once.
    EXPECT_EQ(loads, std::vector<bool>{true});
    EXPECT_FALSE(renderer.find("\\bad", false)); // drawn before the ones that were
    const std::optional<RenderedFormula> inline_ = renderer.find("x^2", false);
    ASSERT_TRUE(inline_);
    // The viewBox is 2000 by 1000 units, 2 em by 1 em, so at the 16 px font size the formula
    // measures 32 by 16.
    EXPECT_EQ(inline_->size, QSizeF(32, 16));
    EXPECT_TRUE(inline_->svg.contains("fill=\"#336699\""));
    EXPECT_TRUE(inline_->svg.contains("<!--x^2-->"));
    EXPECT_TRUE(inline_->url.startsWith("image://zorvikmath/"));
    const std::optional<RenderedFormula> display = renderer.find("x^2", true);
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->svg.contains("<!--x^2 display-->"));
    // The same TeX in display mode is a separate entry with its own URL.
    EXPECT_NE(display->url, inline_->url);
}

TEST_F(MathRendererTest, ABundleThatDoesNotLoadDrawsNothing) {
    const struct {
        const char* name;
        QString path;
    } cases[] = {{"missing", dir.filePath("absent.js")},
                 {"broken", writeBundle("var ZorvikMath = ;", "broken.js")},
                 {"without the entry point", writeBundle("var Other = {};", "other.js")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loads.clear();
        MathRenderer renderer(c.path, 16, Qt::black);
        watch(renderer);
        renderer.request("x", false);
        // A failed load draws nothing, so the wait is on loadFinished instead of formulaReady.
        ASSERT_TRUE(waitUntil([&] { return !loads.empty(); }));
        EXPECT_EQ(loads, std::vector<bool>{false});
        EXPECT_FALSE(renderer.find("x", false));
    }
    // ready is never reset between cases, so zero here covers all three bundles.
    EXPECT_EQ(ready, 0);
}

} // namespace
} // namespace zorvik
