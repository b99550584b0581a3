/*
 * Construction does all the work: three openssl commands run in turn, each reading files from the
 * same folder, and the accessors afterwards only build paths into it.
 */
#pragma once
// A CA and a server certificate naming the given hosts, for local HTTPS servers in tests;
// `openssl` makes them in a temporary folder.
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace brindlet::testing {

class TestCertificates {
 public:
  explicit TestCertificates(const std::vector<std::string>& hosts) {
    std::string names;
    // Hosts a.test and b.test give "DNS:a.test,DNS:b.test".
    for (const std::string& host : hosts) names += (names.empty() ? "DNS:" : ",DNS:") + host;
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(dir_ / "server.ext") << "basicConstraints=CA:FALSE\nsubjectAltName=" << names << "\n";
    const std::string in = "cd '" + dir_.path().string() + "' && ";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    run(in + "openssl req -x509" + ec + " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Brindlet Test CA'");
    run(in + "openssl req" + ec + " -keyout server.key -out server.csr -subj '/CN=" + hosts.front() + "'");
    // Signing comes last: it needs the CA's certificate and key and the server's request from the
    // two commands before.
    run(in + "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
             "-extfile server.ext -out server.pem");
  }

  std::string caFile() const { return (dir_ / "ca.pem").string(); }
  std::string certificateFile() const { return (dir_ / "server.pem").string(); }
  std::string keyFile() const { return (dir_ / "server.key").string(); }

 private:
  static void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
      throw std::runtime_error("couldn't make the test certificates: " + command);
    }
  }

  // Owns the files: the paths handed out hold only while this object lives, and a throwing
  // constructor still removes the folder.
  TempDir dir_;
};

}  // namespace brindlet::testing
