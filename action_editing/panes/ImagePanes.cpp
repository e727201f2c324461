/*
 * Ties four pane names to factories for the image panes. No pane is made here: each factory call
 * creates a new one, so no two actions share a pane's state.
 */
#include "ImagePanes.h"

#include "action_editing/panes/ConvertImagesOptionsPane.h"
#include "action_editing/panes/ImgBBOptionsPane.h"
#include "action_editing/panes/ResizeImagesOptionsPane.h"
#include "action_editing/panes/TinifyOptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"

namespace ImagePanes {

// The names are the keys by which panes are looked up, so changing one cuts off whatever asks for
// it.
void registerPanes()
{
    OptionsPaneRegistry::registerPane(QStringLiteral("ResizeImages"),
                                      [] { return std::make_unique<ResizeImagesOptionsPane>(); });
    OptionsPaneRegistry::registerPane(QStringLiteral("ConvertImages"),
                                      [] { return std::make_unique<ConvertImagesOptionsPane>(); });
    OptionsPaneRegistry::registerPane(QStringLiteral("Tinify"), [] { return std::make_unique<TinifyOptionsPane>(); });
    OptionsPaneRegistry::registerPane(QStringLiteral("ImgBB"), [] { return std::make_unique<ImgBBOptionsPane>(); });
}

} // namespace ImagePanes
