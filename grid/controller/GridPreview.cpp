#include "GridPreview.h"

namespace {

// Nothing to show the settings on: what the settings meet before the shell made the grid.
class NoGridPreview final : public GridPreview
{
public:
    bool exists() const override { return false; }
    void themeChanged() override { }
    int minGridIconSize() const override { return 0; }
    void previewIconSize(int) override { }
    void endIconSizePreview() override { }
};

} // namespace

std::unique_ptr<GridPreview> GridPreview::makeShared()
{
    return std::make_unique<NoGridPreview>();
}
