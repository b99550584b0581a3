#pragma once
// Websites' icons for the cards: found once per host and kept, in memory for the life of the
// loader and as a 64 by 64 pixel PNG in the cache folder across launches. Asking never waits:
// the first question for a host gives nothing and starts the work; when the icon is there,
// `changed` is emitted (queued, so never while a view draws) and the same question finds it.
// Lives on the main thread; its fetches run there as tasks that suspend while HTTP works, and
// its cache files are read and written on the saver's thread.
#include <QImage>
#include <QObject>

#include <asio/any_io_executor.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "async/cancellation.h"
#include "http/http_client.h"
#include "stores/file_saver.h"

namespace brindlet {

class SiteIcons final : public QObject {
  Q_OBJECT

 public:
  struct Setup {
    asio::any_io_executor executor;  // the main thread's
    std::shared_ptr<HttpClient> http;
    // Reads and writes the cached PNGs, in the order asked, away from the main thread.
    std::shared_ptr<FileSaver> saver;
    std::filesystem::path folder = defaultFolder();
    // The "showSiteIcons" setting: while false, no icon is given.
    std::function<bool()> shown = [] { return true; };
    // Tests only: where the requests go instead.
    std::optional<HttpRequest::LocalRoute> route{};
  };

  explicit SiteIcons(Setup setup, QObject* parent = nullptr);
  ~SiteIcons() override;

  // The icon of the link's host, or a null image for now.
  QImage icon(std::string_view link);

  // $XDG_CACHE_HOME (else ~/.cache), the program's bundle id, "SiteIcons".
  static std::filesystem::path defaultFolder();
  // The image stretched to a square of side pixels, as PNG bytes (RGBA, 8 bits a sample); empty
  // when it can't be made.
  static QByteArray png(const QImage& image, int side);

  static constexpr int side = 64;

 Q_SIGNALS:
  void changed();

 private:
  void publish(const std::string& host, const QImage& image);
  void fetch(const std::string& host, const std::filesystem::path& file);
  void keep(const std::string& host, const std::filesystem::path& file, const QImage& downloaded);

  Setup setup_;
  CancellationSource cancel_;
  std::map<std::string, QImage, std::less<>> icons_;
  std::set<std::string, std::less<>> asked_;
};

}  // namespace brindlet
