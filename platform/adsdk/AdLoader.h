//===- platform/adsdk/AdLoader.h - Loading native ads -----------------------===//
//
// An ad loader asks for native ads of one ad unit on behalf of a root view
// controller (whose screen a click's destination is presented over). Each
// `load` asks the ad source once and tells the delegate (held weakly) on the
// main queue: a native ad, or an error. The loader keeps nothing alive: an
// answer that arrives after the loader is gone is dropped.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/NativeAd.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

namespace adsdk {

class AdLoader;

enum class AdLoaderAdType { native };

// Options change nothing the program relies on; the program passes none.
struct AdLoaderOptions {};

class AdLoaderDelegate {
public:
    virtual ~AdLoaderDelegate() = default;
    virtual void adLoaderDidReceiveNativeAd(AdLoader& loader,
                                            const std::shared_ptr<NativeAd>& nativeAd) = 0;
    virtual void adLoaderDidFailToReceiveAdWithError(AdLoader& loader, const AdError& error) = 0;
};

class AdLoader : public std::enable_shared_from_this<AdLoader> {
public:
    AdLoader(std::string adUnitID, std::weak_ptr<ui::ViewController> rootViewController,
             std::vector<AdLoaderAdType> adTypes, std::vector<AdLoaderOptions> options);

    const std::string& adUnitID() const { return m_adUnitID; }
    void setDelegate(std::weak_ptr<AdLoaderDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<AdLoaderDelegate> delegate() const { return m_delegate.lock(); }
    bool isLoading() const { return m_pending > 0; }

    void load(const Request& request);

private:
    std::string m_adUnitID;
    std::weak_ptr<ui::ViewController> m_rootViewController;
    std::vector<AdLoaderAdType> m_adTypes;
    std::weak_ptr<AdLoaderDelegate> m_delegate;
    int m_pending = 0;
};

} // namespace adsdk
