// looks_grid: every look of the program on many kinds of picture, to judge by eye.
//
//   looks_grid --bundle <built bundle folder> --out <folder>
//              [--photos <folder of photos>]... [--tile <pixels high>]
//              [--scene-height <pixels>]
//
// The pictures are the photos found in each --photos folder (PNG and JPEG, by
// name) followed by the painted photo-like scenes (tools/PhotoLikeScenes.h),
// each as the sketch editor's working copy. The scenes are painted 4:3, 360
// pixels high unless --scene-height says otherwise: looks drift with the size
// of the photo, so their figures are worth reading at more than one size. The
// tool writes into <out>:
//   grid.png              every catalogue filter (rows) on every picture (columns)
//   grid-<file>.png       the same, one page per catalogue file, easier to read
//   frames.png            the twelve frames laid over two of the pictures
//   figures.txt           per filter and picture: the share of the picture gone
//                         near black beyond the photo's own, and the closest
//                         other filter with its mean difference
//   pairs.txt             per picture, every two filters closer than
//                         `pairsWithin` levels, closest first: what a change
//                         to one look brings near or takes away from another
#include "editors/PictureFrameVC.h"
#include "effects/CatalogueDecoding.h"
#include "effects/FilteredPicture.h"
#include "effects/ImageAssets.h"
#include "effects/ListSketchRefactor.h"
#include "effects/WorkingCopy.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/TextLayout.h"
#include "tools/LookFigures.h"
#include "tools/PhotoLikeScenes.h"
#include "tools/ToolOptions.h"
#include "tools/ToolRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

// Page layout in pixels: the gap between tiles and rows, the label column on the left and the
// header band of picture names. pairsWithin is in meanDifference's units, 8-bit levels per
// channel.
constexpr double gap = 8;
constexpr double labelWidth = 190;
constexpr double headerHeight = 30;
constexpr double pairsWithin = 20;

// Defaults hold when a flag is absent: 150-pixel tiles and 360-pixel scenes. photoFolders may stay
// empty, which leaves only the painted scenes.
struct Options {
    std::filesystem::path bundle;
    std::filesystem::path out;
    std::vector<std::filesystem::path> photoFolders;
    double tileHeight = 150;
    int sceneHeight = 360;
};

// --bundle and --out must be given, and --photos may repeat.
foundation::Result<Options> parseOptions(int argc, char** argv) {
    const auto given = VELMORA_TRY(ToolOptions::parse(
        argc, argv, {"--bundle", "--out", "--photos", "--tile", "--scene-height"}));
    VELMORA_TRY(given.require({"--bundle", "--out"}));
    Options options;
    options.bundle = *given.value("--bundle");
    options.out = *given.value("--out");
    for (const auto& folder : given.values("--photos"))
        options.photoFolders.emplace_back(folder);
    // Out-of-range values are clamped rather than refused. Text that is not a number parses as 0,
    // so --tile abc gives 40 and --scene-height abc gives 48.
    if (const auto tile = given.value("--tile"))
        options.tileHeight = std::clamp(std::atof(tile->c_str()), 40.0, 600.0);
    if (const auto height = given.value("--scene-height"))
        options.sceneHeight = std::clamp(std::atoi(height->c_str()), 48, 1500);
    return options;
}

struct Picture {
    std::string name;
    graphics::ImagePtr working;
};

// Builds the columns in a fixed order: each photo folder in the order given, with its files sorted
// by path through the set, then the painted scenes. An unreadable folder adds nothing, since the
// error_code overload ends iteration instead of throwing.
std::vector<Picture> loadPictures(const Options& options) {
    std::vector<Picture> pictures;
    for (const auto& folder : options.photoFolders) {
        std::set<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const auto extension = entry.path().extension();
            if (extension == ".png" || extension == ".jpg" || extension == ".jpeg")
                files.insert(entry.path());
        }
        for (const auto& file : files) {
            auto photo = graphics::decodeImageFile(file);
            // A file that fails to decode is reported and skipped, so one bad photo does not stop
            // the run.
            if (!photo) {
                std::fprintf(stderr, "looks_grid: %s: %s\n", file.c_str(),
                             photo.error().message.c_str());
                continue;
            }
            pictures.push_back({file.stem().string(), effects::workingCopy(photo.value())});
        }
    }
    // Scenes are painted 4:3 using integer division, so height 360 gives width 480 and height 100
    // gives 133.
    for (const auto scene : assets::allPhotoLikeScenes())
        pictures.push_back({std::string(assets::sceneName(scene)),
                            effects::workingCopy(assets::paintScene(
                                scene, options.sceneHeight * 4 / 3, options.sceneHeight))});
    return pictures;
}

// One labelled row of a page. Tiles line up with the pictures by index, and a null tile is left
// blank.
struct Row {
    std::string label;
    std::vector<graphics::ImagePtr> tiles;
};

// Scales the picture to the tile height, keeping its aspect and rounding to whole pixels: a
// 480x360 picture at height 150 is 200 wide.
double tileWidth(const graphics::Image& picture, double tileHeight) {
    return std::round(tileHeight * picture.size().width / picture.size().height);
}

// Lays out a header of picture names, then one row per entry, with each column as wide as its
// picture's tile, and writes the page as PNG. Each row needs a tile slot for every picture, since
// tiles are read by picture index. With 150-pixel tiles, three rows give a page 30 + 3 × 158 + 8 =
// 512 high.
foundation::Result<void> writePage(const std::vector<Picture>& pictures,
                                   const std::vector<Row>& rows, double tileHeight,
                                   const std::filesystem::path& file) {
    double width = labelWidth + gap;
    for (const auto& picture : pictures)
        width += tileWidth(*picture.working, tileHeight) + gap;
    const double height = headerHeight + rows.size() * (tileHeight + gap) + gap;
    // The page has no alpha, and everything is drawn over the dark grey fill laid down next.
    auto page = graphics::BitmapContext::make(static_cast<int>(width), static_cast<int>(height),
                                              graphics::AlphaInfo::noneSkipFirst);
    if (!page)
        return foundation::Error{file.string() + ": the page is too large"};
    auto& context = page->context();
    context.fill(graphics::Rect::make(0, 0, width, height), graphics::Color::grey(0.16));
    const graphics::TextStyle style{graphics::Font::system(15), graphics::Color::white(),
                                    graphics::TextAlignment::center, 2};
    double x = labelWidth + gap;
    for (const auto& picture : pictures) {
        const double w = tileWidth(*picture.working, tileHeight);
        graphics::TextLayout(picture.name, style)
            .draw(context, graphics::Rect::make(x, 6, w, headerHeight));
        x += w + gap;
    }
    double top = headerHeight;
    for (const Row& row : rows) {
        graphics::TextLayout(row.label, style)
            .draw(context, graphics::Rect::make(0, top + tileHeight / 2 - 20, labelWidth, 40));
        x = labelWidth + gap;
        for (std::size_t index = 0; index < pictures.size(); ++index) {
            const double w = tileWidth(*pictures[index].working, tileHeight);
            if (const auto& tile = row.tiles[index])
                context.drawImage(*tile, graphics::Rect::make(x, top, w, tileHeight));
            x += w + gap;
        }
        top += tileHeight + gap;
    }
    auto png = graphics::encodePng(*page->makeImage());
    if (!png)
        return foundation::Error{file.string() + ": " + png.error().message};
    return foundation::writeAtomically(file, png.value());
}

// All renderings of one catalogue filter: looks[i] belongs to pictures[i], and file names the
// catalogue the filter came from, which picks its page.
struct FilterLooks {
    std::string file;
    std::string name;
    std::vector<graphics::ImagePtr> looks; // one per picture
};

// Renders every filter of each catalogue file listed by ListSketchRefactor on every picture, so
// the work grows as filters × pictures. A catalogue that is missing from the bundle, unreadable or
// undecodable is skipped without a message; makeGrid reports only an empty result.
std::vector<FilterLooks> renderCatalogue(const std::vector<Picture>& pictures) {
    std::vector<FilterLooks> all;
    auto& catalogue = ListSketchRefactor::shared();
    for (const std::string& file : catalogue.listFileFilterJsonName) {
        const auto path = foundation::Bundle::main().path(file, "json");
        if (!path)
            continue;
        auto data = foundation::readFile(*path);
        if (!data)
            continue;
        auto filters = effects::decodeFilterCatalogue(data.value().asStringView());
        if (!filters)
            continue;
        // Rows follow each filter's order field, and the stable sort keeps file order among
        // filters with equal order.
        std::ranges::stable_sort(filters.value(), {}, &FilterDataModel::order);
        for (const auto& filter : filters.value()) {
            FilterLooks looks{file, filter->name, {}};
            for (const auto& picture : pictures)
                looks.looks.push_back(effects::filteredPicture(*filter, picture.working));
            all.push_back(std::move(looks));
        }
    }
    return all;
}

// One row per frame, frame1 to frame12, each composed over every picture. A frame missing from the
// assets yields a row of null tiles, which writePage leaves blank instead of failing.
std::vector<Row> frameRows(const std::vector<Picture>& pictures) {
    std::vector<Row> rows;
    for (int number = 1; number <= 12; ++number) {
        const std::string name = "frame" + std::to_string(number);
        const auto frame = effects::imageAsset(name);
        Row row{name, {}};
        for (const auto& picture : pictures)
            row.tiles.push_back(frame ? PictureFrameVC::compose(*picture.working, *frame)
                                      : nullptr);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes figures.txt and pairs.txt one picture at a time. For each picture it fills a symmetric
// count × count table of mean differences between filters. The diagonal, and pairs where a look is
// null, stay at 255, so they never win as closest.
void writeFigures(const std::vector<Picture>& pictures, const std::vector<FilterLooks>& filters,
                  const std::filesystem::path& folder) {
    std::ofstream out(folder / "figures.txt");
    std::ofstream pairs(folder / "pairs.txt");
    out << "filter\tpicture\tnear-black beyond the photo's (%)\tclosest filter\tmean difference\n";
    pairs << "picture\tfilter\tfilter\tmean difference\n";
    const std::size_t count = filters.size();
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        const double photoDark = assets::nearBlackShare(*pictures[p].working);
        std::vector<double> differences(count * count, 255);
        // (difference, first filter, second filter) of the pairs within `pairsWithin`.
        std::vector<std::tuple<double, std::size_t, std::size_t>> close;
        for (std::size_t f = 0; f < count; ++f)
            for (std::size_t g = f + 1; g < count; ++g)
                if (filters[f].looks[p] && filters[g].looks[p]) {
                    const double difference =
                        assets::meanDifference(*filters[f].looks[p], *filters[g].looks[p]);
                    differences[f * count + g] = differences[g * count + f] = difference;
                    // The bound is exclusive: a difference of exactly 20 is not listed.
                    if (difference < pairsWithin)
                        close.emplace_back(difference, f, g);
                }
        // Tuples sort by difference first, then by filter indices, so equal differences keep
        // catalogue order.
        std::ranges::sort(close);
        for (const auto& [difference, first, second] : close) {
            char line[256];
            std::snprintf(line, sizeof line, "%s\t%s\t%s\t%.1f\n", pictures[p].name.c_str(),
                          filters[first].name.c_str(), filters[second].name.c_str(), difference);
            pairs << line;
        }
        for (std::size_t f = 0; f < count; ++f) {
            const auto& look = filters[f].looks[p];
            if (!look)
                continue;
            // Starts from a filter other than f, then takes the smallest difference. On ties the
            // lower index wins, because the comparison is strict.
            std::size_t closest = f == 0 ? 1 : 0;
            for (std::size_t g = 0; g < count; ++g)
                if (g != f && differences[f * count + g] < differences[f * count + closest])
                    closest = g;
            char line[256];
            std::snprintf(line, sizeof line, "%s\t%s\t%.1f\t%s\t%.1f\n", filters[f].name.c_str(),
                          pictures[p].name.c_str(),
                          100 * (assets::nearBlackShare(*look) - photoDark),
                          filters[closest].name.c_str(), differences[f * count + closest]);
            out << line;
        }
    }
}

// The bundle directory is set before the catalogue is read, since renderCatalogue finds its files
// through Bundle::main. Pages are written in order: grid.png, then one page per catalogue file,
// then frames.png. The first failed write returns its error and skips the rest, including the
// figures.
foundation::Result<void> makeGrid(const Options& options) {
    foundation::Bundle::setMainBundleDirectory(options.bundle);
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (error)
        return foundation::Error{options.out.string() + ": " + error.message()};
    const auto pictures = loadPictures(options);
    if (pictures.empty())
        return foundation::Error{"no pictures"};
    const auto filters = renderCatalogue(pictures);
    if (filters.empty())
        return foundation::Error{"no filters in the bundle's catalogue"};

    // The Original row shows each working copy unfiltered and heads every page, so each filter
    // sits beside its source.
    Row original{"Original", {}};
    for (const auto& picture : pictures)
        original.tiles.push_back(picture.working);
    std::vector<Row> everything{original};
    std::map<std::string, std::vector<Row>> pages;
    for (const auto& filter : filters) {
        everything.push_back({filter.name, filter.looks});
        // std::map keeps the pages sorted by catalogue file name. A file's first filter creates
        // its page and puts Original on top.
        auto& page = pages[filter.file];
        if (page.empty())
            page.push_back(original);
        page.push_back({filter.name, filter.looks});
    }
    if (auto written =
            writePage(pictures, everything, options.tileHeight, options.out / "grid.png");
        !written)
        return written;
    for (const auto& [file, rows] : pages)
        if (auto written = writePage(pictures, rows, options.tileHeight,
                                     options.out / ("grid-" + file + ".png"));
            !written)
            return written;
    if (auto written = writePage(pictures, frameRows(pictures), options.tileHeight,
                                 options.out / "frames.png");
        !written)
        return written;
    writeFigures(pictures, filters, options.out);
    return {};
}

} // namespace

// A bad command line is handed to refuseCommandLine with the usage text. Otherwise main returns
// what runInThrowAwayHome returns for makeGrid.
int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options)
        return refuseCommandLine(
            "looks_grid", options.error(),
            "looks_grid --bundle DIR --out DIR [--photos DIR]... [--tile PIXELS] "
            "[--scene-height PIXELS]");
    return runInThrowAwayHome("looks_grid", [&] { return makeGrid(options.value()); });
}
