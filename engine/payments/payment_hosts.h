#pragma once
// The providers' REST API hosts: every address an adapter builds lies on one of them, and the
// network path reaches nothing else.
#include <array>
#include <string_view>

namespace brindlet::PaymentHosts {

inline constexpr std::string_view stripe = "api.stripe.com";  // live and test keys alike
inline constexpr std::string_view paddleLive = "api.paddle.com";
inline constexpr std::string_view paddleSandbox = "sandbox-api.paddle.com";
inline constexpr std::string_view polarLive = "api.polar.sh";
inline constexpr std::string_view polarSandbox = "sandbox-api.polar.sh";
inline constexpr std::string_view creemLive = "api.creem.io";
inline constexpr std::string_view creemTest = "test-api.creem.io";
inline constexpr std::string_view dodoLive = "live.dodopayments.com";
inline constexpr std::string_view dodoTest = "test.dodopayments.com";

inline constexpr std::array<std::string_view, 9> all = {
    stripe, paddleLive, paddleSandbox, polarLive, polarSandbox,
    creemLive, creemTest, dodoLive, dodoTest};

}  // namespace brindlet::PaymentHosts
