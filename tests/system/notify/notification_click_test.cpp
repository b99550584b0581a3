#include <gtest/gtest.h>

#include "base/brindlet_error.h"
#include "notify/notification_click.h"

namespace brindlet {
namespace {

TEST(NotificationClick, TravelsAsTwoTextsAndReadsBackEqual) {
  const Uuid id = *Uuid::parse("6F9619FF-8B86-D011-B42D-00CF4FC964FF");
  const std::vector<NotificationClick> clicks = {
      NotificationClick(NotificationClick::Open{"~/Pictures/Screenshots"}),
      NotificationClick(NotificationClick::Link{"https://example.com/a?b=c"}),
      NotificationClick(NotificationClick::RunMacro{id}),
  };
  for (const NotificationClick& click : clicks) EXPECT_EQ(NotificationClick::fromUserInfo(click.userInfo()), click);
  EXPECT_EQ(clicks[2].userInfo(),
            (std::map<std::string, std::string>{{"click", "macro"}, {"target", "6F9619FF-8B86-D011-B42D-00CF4FC964FF"}}));
  EXPECT_TRUE(NotificationClick().userInfo().empty());
}

TEST(NotificationClick, WhatCantBeReadIsNothing) {
  const std::vector<std::map<std::string, std::string>> unreadable = {
      {}, {{"click", "link"}, {"target", "no scheme"}}, {{"click", "macro"}, {"target", "later"}},
      {{"click", "dance"}, {"target", "x"}}, {{"target", "/tmp"}}};
  for (const auto& userInfo : unreadable) EXPECT_TRUE(NotificationClick::fromUserInfo(userInfo).isNothing());
  EXPECT_EQ(NotificationClick::fromUserInfo({{"click", "file"}}), NotificationClick(NotificationClick::Open{""}));
}

TEST(NotificationClick, FromTheStepsSettings) {
  EXPECT_EQ(NotificationClick::fromChoice("file", "  ~/Desktop \t", "", ""),
            NotificationClick(NotificationClick::Open{"~/Desktop"}));
  EXPECT_TRUE(NotificationClick::fromChoice("", "/tmp", "https://x.org", "").isNothing());
  EXPECT_THROW(NotificationClick::fromChoice("macro", "", "", " 6F9619FF-8B86-D011-B42D-00CF4FC964FF"), BrindletError);
}

}  // namespace
}  // namespace brindlet
