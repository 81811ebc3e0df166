/*
 * Builds the main page's services and wiring. Inside one route block it registers the keyboard
 * bus, the key layers, the settings-drawer preparer and four controllers, calling each
 * controller's onInit as soon as it is registered. The order follows the constructors:
 * HomeController takes the bus and the layers, and NoteCardFocus takes the search controller's
 * results. After the route closes, it points home at both text fields, gives the overview a shared
 * math renderer and puts the key filter on the window.
 */
#include "app/shell/HomeMacPage.h"

#include "app/common/ToastService.h"
#include "app/common/keyboard/KeyLayers.h"
#include "app/common/keyboard/KeyboardEventsController.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/markdown/MarkdownBlocksModel.h"
#include "app/core/markdown/MathImageProvider.h"
#include "app/core/markdown/MathRenderer.h"
#include "app/features/ai_assist/presentation/AiAssistBinding.h"
#include "app/features/notes/presentation/controllers/CreateNoteController.h"
#include "app/features/notes/presentation/controllers/NoteCardFocus.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/features/notes/presentation/controllers/SearchNotesController.h"
#include "app/shell/HomeController.h"
#include "app/shell/SettingsDrawerOpening.h"
#include "app/shell/WindowKeyFilter.h"

#include <QQmlEngine>

namespace zorvik {
namespace {

// Formulas of the overview, drawn at its text size in its text colour.
MathRenderer& mathRendererOf(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    // The renderer is created only once. Its image provider reads the renderer's own cache, and it
    // is registered permanently so that later builds reuse it.
    if (auto* renderer = services.tryFind<MathRenderer>())
        return *renderer;
    auto renderer =
        std::make_shared<MathRenderer>(QString::fromLatin1(MathRenderer::kBundleResource),
                                       MarkdownBlocksModel::kFontPixels, QColor(0xE6, 0xE6, 0xE6));
    engine.qml().addImageProvider(QString::fromLatin1(MathRenderer::kProviderName),
                                  new MathImageProvider(renderer->cache()));
    return services.putPermanent(renderer);
}

void installKeyHandling(AppEngine& engine, HomeController& home, NoteCardFocus& focus) {
    // Without a window no filter is installed, and keys reach only the focused control.
    if (!engine.window())
        return;
    // The overview gets each key before home does. Parenting the filter to home ties its lifetime
    // to the controller it calls.
    auto* filter = new WindowKeyFilter(
        [&home, &focus](const KeyPress& key) {
            return focus.handleOverviewKey(key) || home.handleGlobalKeyEvent(key);
        },
        &home);
    engine.window()->installEventFilter(filter);
}

} // namespace

void HomeMacPage::build(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    Clock& clock = engine.clock();
    ToastService& toasts = ToastService::instance(engine);
    NotesController& notes = services.find<NotesController>();

    // Everything registered before endRoute belongs to this route.
    services.beginRoute(QString::fromLatin1(kRoute));
    auto events = std::make_shared<KeyboardEventsController>();
    services.put(events);
    // The aliasing constructor shares ownership with events while pointing at its
    // SettingsDrawerOpener part, so both lookups reach the same object.
    services.put<SettingsDrawerOpener>(std::shared_ptr<SettingsDrawerOpener>(events, events.get()));
    auto& layers = services.put(std::make_shared<KeyLayers>());
    auto& opening = services.put(std::make_shared<SettingsDrawerOpening>(engine));
    // Each opening announced on the bus first runs prepare, so the drawer's controllers are ready
    // before it shows.
    QObject::connect(events.get(), &KeyboardEventsController::settingsDrawerOpening, &opening,
                     &SettingsDrawerOpening::prepare);
    auto home = std::make_shared<HomeController>(engine, *events, layers, clock);
    services.put(home).onInit();
    auto create = std::make_shared<CreateNoteController>(*events, notes, toasts, clock);
    services.put(create).onInit();
    services.put<NoteEditorField>(create);
    // At once, not on first show: the tray's export and import need its handlers.
    auto search = std::make_shared<SearchNotesController>(engine, *events, notes, toasts, clock);
    services.put(search).onInit();
    // Must come after the search controller, whose results it takes.
    auto focus =
        std::make_shared<NoteCardFocus>(engine, *events, notes, *search->results(), toasts, clock);
    services.put(focus).onInit();
    services.endRoute();

    // Runs after both controllers exist, since each one supplies its own field.
    home->trackField(TextFieldTarget::createNote, create->textField());
    home->trackField(TextFieldTarget::searchNote, search->searchField());
    focus->overviewBlocks()->setMathRenderer(&mathRendererOf(engine));
    installKeyHandling(engine, *home, *focus);

    AiAssistBinding::dependencies(engine);
}

} // namespace zorvik
