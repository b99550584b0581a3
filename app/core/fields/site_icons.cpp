#include "core/fields/site_icons.h"

#include <QBuffer>
#include <QPointer>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <chrono>
#include <cstdlib>

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "core/fields/site_icon_rules.h"
#include "text/text.h"

namespace brindlet {

namespace {

using namespace std::chrono_literals;

constexpr auto requestTimeout = 10s;
// How much of a home page is read, and the size an icon must stay under.
constexpr std::size_t pageBytes = 200'000;
constexpr std::size_t iconBytesBelow = 2'000'000;
constexpr int narrowest = 8;
constexpr int maxRedirects = 10;

// What the fetches of one host share.
struct Fetcher {
  std::shared_ptr<HttpClient> http;
  std::optional<HttpRequest::LocalRoute> route;
  CancellationToken token;
};

struct Answer {
  HttpResponse response;
  std::string address;  // after the redirects that were followed
};

std::optional<std::string> locationOf(const HttpResponse& response) {
  if (response.status != 301 && response.status != 302 && response.status != 303 && response.status != 307 &&
      response.status != 308) {
    return std::nullopt;
  }
  for (const HttpHeader& header : response.headers) {
    if (text::lowercased(header.name) == "location") return header.value;
  }
  return std::nullopt;
}

// A GET of the https address that follows redirects itself: with a trail, as the trail allows;
// without one, to https addresses of public hosts. A redirect not followed is the answer.
asio::awaitable<Answer> get(const Fetcher& fetcher, std::string address, std::size_t bodyLimit,
                            SiteIconRules::Trail* trail) {
  for (int hop = 0;; ++hop) {
    HttpRequest request;
    request.url = address;
    request.followRedirects = false;
    request.httpsOnly = true;
    request.timeout = requestTimeout;
    request.bodyLimit = bodyLimit;
    request.localRoute = fetcher.route;
    HttpResponse response = co_await fetcher.http->send(std::move(request), fetcher.token);
    const std::optional<std::string> location = locationOf(response);
    const std::optional<std::string> next = location ? SiteIconRules::resolved(address, *location) : std::nullopt;
    const bool follow = next && hop < maxRedirects &&
                        (trail != nullptr ? trail->follow(*next)
                                          : next->starts_with("https://") && SiteIconRules::host(*next).has_value());
    if (!follow) co_return Answer{std::move(response), std::move(address)};
    address = *next;
  }
}

// The image at the address: an answer of status 200 under the size limit that decodes to an
// image at least 8 pixels wide.
asio::awaitable<std::optional<QImage>> picture(const Fetcher& fetcher, std::string address) {
  if (!address.starts_with("https://")) co_return std::nullopt;
  try {
    const Answer answer = co_await get(fetcher, std::move(address), iconBytesBelow - 1, nullptr);
    if (answer.response.status != 200 || answer.response.cut) co_return std::nullopt;
    const QByteArray bytes(answer.response.body.data(), static_cast<qsizetype>(answer.response.body.size()));
    QImage image = QImage::fromData(bytes);
    if (image.isNull() || image.width() < narrowest) co_return std::nullopt;
    co_return image;
  } catch (const BrindletError&) {
    co_return std::nullopt;
  }
}

asio::awaitable<std::optional<QImage>> conventional(const Fetcher& fetcher, std::string host) {
  for (std::string& address : SiteIconRules::conventionalAddresses(host)) {
    if (std::optional<QImage> image = co_await picture(fetcher, std::move(address))) co_return image;
  }
  co_return std::nullopt;
}

// The host's icon: its conventional files, else the icon its home page declares, else the
// conventional files of the hosts its home page's redirects led to.
asio::awaitable<std::optional<QImage>> find(Fetcher fetcher, std::string host) {
  if (std::optional<QImage> image = co_await conventional(fetcher, host)) co_return image;
  SiteIconRules::Trail trail;
  Answer home;
  try {
    home = co_await get(fetcher, "https://" + host + "/", pageBytes, &trail);
  } catch (const BrindletError&) {
    co_return std::nullopt;
  }
  if (const std::optional<std::string> declared = SiteIconRules::declaredIcon(home.response.body, home.address)) {
    if (std::optional<QImage> image = co_await picture(fetcher, *declared)) co_return image;
  }
  for (const std::string& other : trail.seen()) {
    if (other == host) continue;
    if (std::optional<QImage> image = co_await conventional(fetcher, other)) co_return image;
  }
  co_return std::nullopt;
}

}  // namespace

SiteIcons::SiteIcons(Setup setup, QObject* parent) : QObject(parent), setup_(std::move(setup)) {}

SiteIcons::~SiteIcons() { cancel_.cancel(); }

std::filesystem::path SiteIcons::defaultFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::filesystem::path base =
      cache != nullptr && cache[0] == '/' ? std::filesystem::path(cache) : AppInfo::homeDirectory() / ".cache";
  return base / std::string(AppInfo::bundleID) / "SiteIcons";
}

QByteArray SiteIcons::png(const QImage& image, int side) {
  if (image.isNull() || side <= 0) return {};
  const QImage square = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGBA8888);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (square.isNull() || !square.save(&buffer, "PNG")) return {};
  return bytes;
}

QImage SiteIcons::icon(std::string_view link) {
  if (!setup_.shown()) return {};
  const std::optional<std::string> host = SiteIconRules::host(link);
  if (!host) return {};
  if (const auto known = icons_.find(*host); known != icons_.end()) return known->second;
  if (!asked_.insert(*host).second) return {};

  // The cached PNG is read after any write of it asked before; the host is fetched when there
  // is none.
  const std::filesystem::path file = setup_.folder / (*host + ".png");
  setup_.saver->run([self = QPointer<SiteIcons>(this), main = setup_.executor, host = *host, file] {
    // Read as any file of the folder may be, never waited on: a pipe put there is no icon.
    const std::optional<std::string> bytes = AtomicFile::read(file, iconBytesBelow - 1);
    QImage cached = bytes ? QImage::fromData(QByteArray::fromStdString(*bytes)) : QImage();
    asio::post(main, [self, host, file, cached = std::move(cached)] {
      if (!self) return;
      if (cached.isNull()) return self->fetch(host, file);
      self->icons_.emplace(host, cached);
      Q_EMIT self->changed();
    });
  });
  return {};
}

void SiteIcons::fetch(const std::string& host, const std::filesystem::path& file) {
  Fetcher fetcher{setup_.http, setup_.route, cancel_.token()};
  asio::co_spawn(
      setup_.executor,
      [self = QPointer<SiteIcons>(this), fetcher = std::move(fetcher), host, file]() -> asio::awaitable<void> {
        std::optional<QImage> image;
        try {
          image = co_await find(fetcher, host);
        } catch (...) {
          co_return;  // cancelled, or a failure nobody is told of: the host stays without an icon
        }
        if (image && self) self->keep(host, file, *image);
      },
      asio::detached);
}

// Shown at once; a failed write leaves it shown for the rest of the process all the same.
void SiteIcons::keep(const std::string& host, const std::filesystem::path& file, const QImage& downloaded) {
  const QByteArray data = png(downloaded, side);
  if (data.isEmpty()) return;
  setup_.saver->save(file, data.toStdString());
  const QImage small = QImage::fromData(data, "PNG");
  publish(host, small.isNull() ? downloaded : small);
}

void SiteIcons::publish(const std::string& host, const QImage& image) {
  QMetaObject::invokeMethod(
      this,
      [this, host, image] {
        icons_.emplace(host, image);
        Q_EMIT changed();
      },
      Qt::QueuedConnection);
}

}  // namespace brindlet
