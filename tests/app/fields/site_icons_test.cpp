// Websites' icons: which hosts and declared icons count, the redirects a home page's request
// follows, and the loader against a local HTTPS server playing every website.
#include <httplib.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QSignalSpy>

#include <map>
#include <mutex>
#include <thread>

#include "app/app_fixture.h"
#include "app/held_write.h"
#include "core/fields/site_icon_rules.h"
#include "core/fields/site_icons.h"
#include "http/pooled_http_client.h"
#include "http/http_transport.h"
#include "support/test_certificates.h"

namespace brindlet {
namespace {

using testing::AppFixture;

TEST(SiteIconRules, OnlyPublicHostsOfWebLinksCount) {
  // Outer white space is trimmed, the host is lower-cased and an international name takes its xn--
  // form. Single-label names, IP addresses, .local names, a trailing dot, underscores and
  // percent-encoded hosts give no host at all.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {" HTTPS://Example.COM/path?q=1 \n", "example.com"},
      {"http://www.example.org", "www.example.org"},
      {"https://B\u00FCcher.de/", "xn--bcher-kva.de"},
      {"example.com", std::nullopt},
      {"mailto:someone@example.com", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"https://localhost/", std::nullopt},
      {"https://printer.local/", std::nullopt},
      {"https://example.com./", std::nullopt},
      {"https://intranet/", std::nullopt},
      {"https://192.168.1.10/", std::nullopt},
      {"https://[::1]/", std::nullopt},
      {"https://a_b.example.com/", std::nullopt},
      {"https://%2e%2e%2fetc.example/", std::nullopt},
      {"https:///nohost", std::nullopt},
  };
  for (const auto& [link, host] : cases) EXPECT_EQ(SiteIconRules::host(link), host) << link;
}

TEST(SiteIconRules, TheDeclaredIconIsATouchIconFirstAndHttpsOnPublicHosts) {
  // The closing slash matters for relative links: t.png resolves to /home/t.png, while /a.png
  // would resolve from the root.
  const std::string page = "https://www.example.com/home/";
  // The touch icon wins although it is declared second. Tag and attribute names match in any case,
  // either quote works, and "shortcut icon" counts as an icon. An address without a scheme takes
  // the page's https.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"<LINK REL='icon' HREF='/a.png'><link rel=\"apple-touch-icon-precomposed\" href=\"t.png\">",
       "https://www.example.com/home/t.png"},
      {"<link href='//cdn.example.net/i.ico' rel='shortcut icon'>", "https://cdn.example.net/i.ico"},
      {"<link rel='stylesheet' href='/s.css'><link rel='icon' href='https://x.example.org/f.ico'>",
       "https://x.example.org/f.ico"},
      {"<link rel='icon' href='http://www.example.com/f.ico'>", std::nullopt},
      {"<link rel='icon' href='data:image/png;base64,AAAA'>", std::nullopt},
      {"<link rel='icon' href='https://localhost/f.ico'>", std::nullopt},
      {"<link rel='icon' href='https://10.0.0.1/f.ico'>", std::nullopt},
      {"<link rel='icon'>", std::nullopt},
      {"<meta rel='icon' href='/f.ico'>", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [html, icon] : cases) EXPECT_EQ(SiteIconRules::declaredIcon(html, page), icon) << html;
}

TEST(SiteIconRules, TheTrailFollowsHttpsToPublicHostsUntilItsSeventhHost) {
  SiteIconRules::Trail trail;
  EXPECT_TRUE(trail.follow("https://a.example/"));
  // The same host again takes no further place in the trail.
  EXPECT_TRUE(trail.follow("https://a.example/again"));
  EXPECT_FALSE(trail.follow("http://b.example/"));  // recorded, not followed
  // A host that isn't public is refused without being recorded, so localhost is missing from the
  // list below.
  EXPECT_FALSE(trail.follow("https://localhost/"));
  for (const char* next : {"https://c.example/", "https://d.example/", "https://e.example/", "https://f.example/"}) {
    EXPECT_TRUE(trail.follow(next)) << next;
  }
  // By now a to f are recorded, b among them though it was refused, which makes six. The seventh
  // host is still recorded but no longer followed.
  EXPECT_FALSE(trail.follow("https://g.example/"));
  EXPECT_EQ(trail.seen(), (std::vector<std::string>{"a.example", "b.example", "c.example", "d.example", "e.example",
                                                    "f.example", "g.example"}));
}

// Every website of the tests, played by one local HTTPS server.
const std::vector<std::string> hosts{"touch.example",    "declared.example", "start.example",  "end.example",
                                     "plain.example",    "big.example",      "small.example",  "narrow.example",
                                     "eight.example",    "broken.example",   "longpage.example"};

// Gives a red PNG of the wanted size. With paddedTo, zero bytes are added after the image until
// the file is exactly that long; the picture still decodes, so only its length differs. paddedTo
// should exceed the size of the encoded image.
QByteArray pngOf(int width, int height, std::size_t paddedTo = 0) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  if (paddedTo > 0) bytes.append(QByteArray(static_cast<qsizetype>(paddedTo) - bytes.size(), '\0'));
  return bytes;
}

struct Reply {
  int status = 200;
  std::string body;
  // An empty location means that no Location header is sent.
  std::string location{};
};

// Answers by Host header and path together, so one server can play many hosts, and notes each
// address asked for, in order. The replies are fixed before the server's thread starts; the list
// of requests is shared between threads and needs the mutex.
class Websites {
 public:
  explicit Websites(std::map<std::string, Reply> replies)
      : server_(certificates().certificateFile().c_str(), certificates().keyFile().c_str()), replies_(std::move(replies)) {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      // The tests' keys have the form "touch.example/apple-touch-icon.png", with no port, and must
      // match this text exactly.
      const std::string address = request.get_header_value("Host") + request.path;
      std::lock_guard lock(mutex_);
      // Noted before the lookup, so requests that end in a 404 are counted too.
      asked_.push_back(address);
      const auto found = replies_.find(address);
      // Whatever a test doesn't list is missing on that website, which is how the loader is led on
      // to its next address.
      if (found == replies_.end()) {
        response.status = 404;
        return;
      }
      response.status = found->second.status;
      if (!found->second.location.empty()) response.set_header("Location", found->second.location);
      response.set_content(found->second.body, "application/octet-stream");
    });
    // Binding comes before the thread starts, so the port the system picked is known by the time
    // route() hands it out.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks, so it gets a thread of its own. The constructor then waits until the
    // server runs, so that no test asks too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Websites() {
    // Stopping makes the listening call return; without it the join would wait forever.
    server_.stop();
    thread_.join();
  }

  HttpRequest::LocalRoute route() const { return {hosts, port_, certificates().caFile()}; }
  std::vector<std::string> asked() const {
    // The list is copied under the lock, because the server may add to it while the test reads.
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  static const testing::TestCertificates& certificates() {
    // Made on first use and shared by all the servers of the process, so the certificate covers
    // each name in hosts and the authority file stays the same.
    static const testing::TestCertificates made(hosts);
    return made;
  }

  httplib::SSLServer server_;
  std::map<std::string, Reply> replies_;
  mutable std::mutex mutex_;
  std::vector<std::string> asked_;
  int port_ = 0;
  std::thread thread_;
};

// Each loader a test makes shares the client, the saver and the cache folder but keeps its own
// memory, so a second loader shows what was really stored on disk.
struct SiteIconsTest : AppFixture {
  // Runs before the members are destroyed, so a test that ends early at a failed ASSERT doesn't
  // leave the saver's thread waiting in a held write.
  ~SiteIconsTest() override { held.release(); }
  std::unique_ptr<SiteIcons> loader(const Websites& sites, std::function<bool()> shown = [] { return true; }) {
    return std::make_unique<SiteIcons>(SiteIcons::Setup{.executor = mainThread(),
                                                        .http = http,
                                                        .saver = cacheFiles,
                                                        .folder = cache.path() / "SiteIcons",
                                                        .shown = std::move(shown),
                                                        .route = sites.route()});
  }
  // Asks until the icon arrives (or the loader gave up and stays quiet).
  static QImage arrived(SiteIcons& icons, const std::string& link) {
    // The first call starts the loading and gives null unless the icon is already in memory; the
    // later calls only look again. For a host without an icon the wait runs its full five seconds
    // and null comes back.
    QImage image = icons.icon(link);
    until([&] { return !(image = icons.icon(link)).isNull(); }, std::chrono::seconds(5));
    return image;
  }

  // The order of these members matters: held takes its path from cache, and cacheFiles takes its
  // writer from held.
  testing::TempDir cache;
  testing::HeldWrite held{cache.path() / "held"};
  // Held by the test (HeldWrite) where it shows that the cache is read and written there.
  std::shared_ptr<FileSaver> cacheFiles = std::make_shared<FileSaver>(held.writer());
  std::shared_ptr<HttpClient> http =
      std::make_shared<PooledHttpClient>(std::unique_ptr<HttpTransport>(brindlet_http_transport()), 4);
};

TEST_F(SiteIconsTest, AnIconIsFetchedOnceKeptAsA64PixelPngAndReadFromTheCacheLater) {
  Websites sites({{"touch.example/apple-touch-icon.png", {200, pngOf(180, 90).toStdString()}}});
  auto icons = loader(sites);
  QSignalSpy changed(icons.get(), &SiteIcons::changed);
  // Null now, but the request is under way. The link below is another page of the same host and
  // shares that request.
  EXPECT_TRUE(icons->icon("https://touch.example/page").isNull());
  const QImage image = arrived(*icons, "https://touch.example/other");
  // A source of 180 by 90 still gives a square.
  EXPECT_EQ(image.size(), QSize(64, 64));
  EXPECT_EQ(changed.count(), 1);
  // The touch icon's usual address is tried first, and since it answered, nothing else was needed.
  EXPECT_EQ(sites.asked(), std::vector<std::string>{"touch.example/apple-touch-icon.png"});  // no home page
  // The file is written on the saver's thread, so it may not exist before this flush.
  cacheFiles->flush();
  const QImage file(QString::fromStdString((cache.path() / "SiteIcons" / "touch.example.png").string()));
  EXPECT_EQ(file.size(), QSize(64, 64));

  // A new loader remembers nothing, so its first answer is null even though the file is there. The
  // request count staying at 1 shows that the icon then came from the cache.
  auto later = loader(sites);
  EXPECT_TRUE(later->icon("https://touch.example").isNull());
  EXPECT_EQ(arrived(*later, "https://touch.example").size(), QSize(64, 64));
  EXPECT_EQ(sites.asked().size(), 1u);
}

// Whatever stands in the cache is read without waiting: a pipe in a cached icon's place is no
// icon, and the host is asked instead.
TEST_F(SiteIconsTest, APipeWhereTheCachedIconWouldBeIsPassedOver) {
  std::filesystem::create_directories(cache.path() / "SiteIcons");
  // Opening a pipe for reading normally blocks until someone opens it for writing, and here nobody
  // does, so an ordinary read would hang.
  ASSERT_EQ(::mkfifo((cache.path() / "SiteIcons" / "touch.example.png").c_str(), 0600), 0);
  Websites sites({{"touch.example/apple-touch-icon.png", {200, pngOf(180, 90).toStdString()}}});
  auto icons = loader(sites);
  EXPECT_EQ(arrived(*icons, "https://touch.example").size(), QSize(64, 64));
  EXPECT_EQ(sites.asked(), std::vector<std::string>{"touch.example/apple-touch-icon.png"});
}

// The cache is read and written on the saver's thread, after what was asked of it before: while
// the saver is held, a cached icon isn't read and a fetched one isn't written, yet shown.
TEST_F(SiteIconsTest, TheCacheIsReadAndWrittenByTheSaverAwayFromTheMainThread) {
  QImage red(SiteIcons::side, SiteIcons::side, QImage::Format_ARGB32);
  red.fill(Qt::red);
  std::filesystem::create_directories(cache.path() / "SiteIcons");
  ASSERT_TRUE(red.save(QString::fromStdString((cache.path() / "SiteIcons" / "plain.example.png").string())));
  Websites sites({{"touch.example/apple-touch-icon.png", {200, pngOf(16, 16).toStdString()}}});
  auto icons = loader(sites);
  // This write occupies the saver, and the cache read asked for below has to queue behind it.
  cacheFiles->save(cache.path() / "held", "waits");
  // Wait until the saver has really reached the write; before that, the read could still slip
  // through.
  ASSERT_TRUE(until([&] { return held.isHeld(); }));

  EXPECT_TRUE(icons->icon("https://plain.example").isNull());
  // Lets the main thread finish what is queued for it, so the null that follows isn't just a
  // result not yet delivered.
  runQueuedWork();
  EXPECT_TRUE(icons->icon("https://plain.example").isNull()) << "read only once the saver comes to it";
  EXPECT_TRUE(sites.asked().empty()) << "not fetched while the cache may hold it";
  held.release();
  const QImage cached = arrived(*icons, "https://plain.example");
  ASSERT_FALSE(cached.isNull());
  // The colour shows that the image is the one saved above, and the empty request list that no
  // website was asked.
  EXPECT_EQ(cached.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_TRUE(sites.asked().empty());

  // Now the write of the icon's own file is held, through a second saver, while the cache read
  // before it can go ahead.
  testing::HeldWrite written(cache.path() / "SiteIcons" / "touch.example.png");
  icons = nullptr;
  auto writing = std::make_shared<FileSaver>(written.writer());
  auto fetching = std::make_unique<SiteIcons>(SiteIcons::Setup{.executor = mainThread(),
                                                               .http = http,
                                                               .saver = writing,
                                                               .folder = cache.path() / "SiteIcons",
                                                               .route = sites.route()});
  EXPECT_FALSE(arrived(*fetching, "https://touch.example").isNull()) << "shown while its file is written";
  // The icon can be shown before the saver gets to its file, so the test waits for the write to
  // begin before it looks for the file.
  EXPECT_TRUE(until([&] { return written.isHeld(); }));
  EXPECT_FALSE(std::filesystem::exists(cache.path() / "SiteIcons" / "touch.example.png"));
  // The release has to come before the flush, which would otherwise wait for a write that nobody
  // lets go.
  written.release();
  writing->flush();
  // The 16 by 16 source is stored at full size, like the larger one in the first test.
  EXPECT_EQ(QImage(QString::fromStdString((cache.path() / "SiteIcons" / "touch.example.png").string())).size(),
            QSize(SiteIcons::side, SiteIcons::side));
}

TEST_F(SiteIconsTest, AHomePageOfAnyStatusIsSearchedForItsDeclaredIcon) {
  // The status is 404, yet the body is searched. It declares a plain icon first and a touch icon
  // on another host second.
  Websites sites({{"declared.example/", {404, "<link rel='icon' href='/plain.png'><link rel='apple-touch-icon' "
                                              "href='https://plain.example/touch.png'>"}},
                  {"declared.example/plain.png", {200, pngOf(16, 16).toStdString()}},
                  {"plain.example/touch.png", {200, pngOf(32, 32).toStdString()}}});
  auto icons = loader(sites);
  EXPECT_FALSE(arrived(*icons, "https://declared.example").isNull());
  const std::vector<std::string> asked = sites.asked();
  // The touch icon's address is the last one asked, so the search ended there and the plain icon
  // was never requested.
  EXPECT_EQ(asked.back(), "plain.example/touch.png");
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "declared.example/plain.png"), 0);
}

TEST_F(SiteIconsTest, RedirectsLeadToOtherHostsIconsButNeverToHttpOrLocalHosts) {
  // The icon of start.example is found in three steps: its redirect leads to end.example, the page
  // there declares nothing, and that host's favicon.ico is used.
  Websites sites({{"start.example/", {301, "", "https://end.example/welcome"}},
                  {"end.example/welcome", {200, "<p>no icon declared</p>"}},
                  {"end.example/favicon.ico", {200, pngOf(48, 48).toStdString()}},
                  {"plain.example/", {302, "<link rel='icon' href='https://big.example/x.png'>", "http://end.example/"}},
                  {"big.example/x.png", {200, pngOf(20, 20).toStdString()}},
                  {"broken.example/", {302, "", "https://localhost/"}}});
  auto icons = loader(sites);
  EXPECT_FALSE(arrived(*icons, "https://start.example").isNull());
  cacheFiles->flush();
  // The file bears the name of the host that was asked for, not of the host that had the icon.
  EXPECT_TRUE(std::filesystem::exists(cache.path() / "SiteIcons" / "start.example.png"));
  // The http redirect isn't followed: its own answer is searched.
  EXPECT_FALSE(arrived(*icons, "https://plain.example").isNull());
  EXPECT_TRUE(arrived(*icons, "https://broken.example").isNull());
  for (const std::string& asked : sites.asked()) {
    EXPECT_FALSE(asked.starts_with("localhost")) << asked;
    // A request for "end.example/" could only come from following the http redirect. The welcome
    // page and the usual icon addresses belong to the first redirect and are allowed.
    EXPECT_FALSE(asked.starts_with("end.example/") && asked != "end.example/welcome" &&
                 !asked.starts_with("end.example/apple") && !asked.starts_with("end.example/favicon"))
        << asked;
  }
}

TEST_F(SiteIconsTest, IconsAreRefusedAtTwoMillionBytesAndBelowEightPixelsWide) {
  // big and small differ by a single byte, narrow and eight by a single pixel of width; narrow is
  // 30 high, so its width alone rules it out. The icon of longpage.example would do, but its link
  // comes after 200,000 spaces, too far into the page to be found.
  Websites sites({{"big.example/apple-touch-icon.png", {200, pngOf(16, 16, 2'000'000).toStdString()}},
                  {"small.example/apple-touch-icon.png", {200, pngOf(16, 16, 1'999'999).toStdString()}},
                  {"narrow.example/apple-touch-icon.png", {200, pngOf(7, 30).toStdString()}},
                  {"eight.example/favicon.ico", {200, pngOf(8, 8).toStdString()}},
                  {"broken.example/apple-touch-icon.png", {200, "not an image"}},
                  {"longpage.example/", {200, std::string(200'000, ' ') + "<link rel='icon' href='/late.png'>"}},
                  {"longpage.example/late.png", {200, pngOf(16, 16).toStdString()}}});
  auto icons = loader(sites);
  EXPECT_FALSE(arrived(*icons, "https://small.example").isNull());
  EXPECT_FALSE(arrived(*icons, "https://eight.example").isNull());
  for (const char* refused : {"https://big.example", "https://narrow.example", "https://broken.example",
                              "https://longpage.example"}) {
    EXPECT_TRUE(arrived(*icons, refused).isNull()) << refused;
  }
  // A host that failed isn't asked again in this process.
  const std::size_t asked = sites.asked().size();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(icons->icon("https://big.example").isNull());
  runQueuedWork();
  // The failure is remembered, so the three calls above add no request.
  EXPECT_EQ(sites.asked().size(), asked);
}

TEST_F(SiteIconsTest, NoIconIsShownWhileTheSettingIsOff) {
  Websites sites({{"touch.example/apple-touch-icon.png", {200, pngOf(16, 16).toStdString()}}});
  bool shown = true;
  // The setting is captured by reference and asked again on later calls, so flipping the variable
  // works at once. It is declared before the loader and therefore outlives it.
  auto icons = loader(sites, [&] { return shown; });
  ASSERT_FALSE(arrived(*icons, "https://touch.example").isNull());
  shown = false;
  EXPECT_TRUE(icons->icon("https://touch.example").isNull());
  shown = true;
  // The icon stayed in memory while hidden, so it is back on the first call, without a second
  // request.
  EXPECT_FALSE(icons->icon("https://touch.example").isNull());
  EXPECT_EQ(sites.asked().size(), 1u);
}

}  // namespace
}  // namespace brindlet
