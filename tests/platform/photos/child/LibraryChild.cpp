// Another process using a photo library, which the photos tests start:
//
//   photos_library_child save-until-killed FOLDER
//       saves photos into the album "Velmora" of the library in FOLDER until it
//       is killed, printing "saved <local identifier>" after each save;
//   photos_library_child save-once FOLDER
//       waits until its standard input closes, so that several children can be
//       let go at one moment, then opens the library and saves one photo the same
//       way; it exits 1, printing "failed: <reason>", when the save fails.
//
// Its home folder is the library folder's parent, the test's own home.
#include "../PhotosTestSupport.h"
#include "platform/foundation/Home.h"

#include <cstdio>
#include <string_view>
#include <unistd.h>

namespace {

using namespace photos;

foundation::Result<std::string> saveIntoAlbum(PhotoLibrary& library) {
    std::string identifier;
    VELMORA_TRY(library.performChangesAndWait([&] {
        auto photo =
            AssetChangeRequest::creationRequestForAsset(photos::testing::makePicture(1200, 900));
        identifier = photo->placeholderForCreatedAsset()->localIdentifier();
        auto albums = library.fetchAssetCollections(
            AssetCollectionType::album, AssetCollectionSubtype::albumRegular,
            FetchOptions{Predicate::withFormat("title = %@", {"Velmora"})});
        auto request =
            albums.isEmpty()
                ? AssetCollectionChangeRequest::creationRequestForAssetCollection("Velmora")
                : AssetCollectionChangeRequest::changeRequest(*albums.firstObject());
        request->addAssets(std::vector{*photo->placeholderForCreatedAsset()});
    }));
    return identifier;
}

void waitForTheStartSignal() {
    char ignored;
    while (::read(STDIN_FILENO, &ignored, 1) > 0) {
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 3 ? argv[1] : "";
    const bool once = mode == "save-once";
    if (!once && mode != "save-until-killed") {
        std::fprintf(stderr, "usage: %s save-until-killed|save-once FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    foundation::setHomeDirectory(folder.parent_path());
    if (once)
        waitForTheStartSignal();
    const auto library = PhotoLibrary::open(folder);
    do {
        const auto saved = saveIntoAlbum(*library);
        if (!saved) {
            std::printf("failed: %s\n", saved.error().message.c_str());
            return 1;
        }
        std::printf("saved %s\n", saved.value().c_str());
        std::fflush(stdout);
    } while (!once);
    return 0;
}
