/*
 * Gives the window registry a factory for the text exercise and one for its evaluation sheet.
 */
#include "texttyping/texttypingwindows.h"

#include "forms/windowregistry.h"
#include "texttyping/evaluationsheetwindow.h"
#include "texttyping/textexercisewindow.h"

#include <memory>

namespace tpx {

void registerTextTypingWindows(WindowRegistry &registry, const Clock &clock)
{
    // Captured by reference, so the clock must outlive every call of this factory.
    registry.registerWindow(TextExerciseWindow::windowName(),
                            [&clock] { return std::make_unique<TextExerciseWindow>(clock); });
    registry.registerWindow(EvaluationSheetWindow::Name,
                            [] { return std::make_unique<EvaluationSheetWindow>(); });
}

} // namespace tpx
