#pragma once
// The groups that action descriptors are listed under. The texts are what descriptors store
// and what the rest of the system compares.
#include <string_view>

namespace brindlet::Category {

inline constexpr std::string_view flow = "Flow";
inline constexpr std::string_view variables = "Variables";
inline constexpr std::string_view scripts = "Scripts";
inline constexpr std::string_view apps = "Apps";
inline constexpr std::string_view system = "System";
inline constexpr std::string_view interaction = "Interaction";
inline constexpr std::string_view filesAndWeb = "Files & Web";

}  // namespace brindlet::Category
