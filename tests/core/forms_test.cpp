/*
 * Checks the static descriptions of three forms for consistency: component names, tab order,
 * placement within the client area, and the tray menu's items. The first three tests walk every
 * form in one shared list, so a form added there gets the same checks.
 */
#include "forms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace st::desc {
namespace {

const Form* const kForms[] = {&kForm1, &kFrmOptions, &kForm3};

TEST(FormDescriptions, ComponentNamesAreUniqueAndFindable) {
  for (const Form* form : kForms) {
    std::set<std::string_view> names;
    for (const auto& c : form->components) {
      EXPECT_TRUE(names.insert(c.name).second) << form->name << "." << c.name;
      // Addresses are compared, so Find must return the stored component itself, not an equal one.
      EXPECT_EQ(&form->Find(c.name), &c);
    }
    EXPECT_THROW(form->Find("NoSuchComponent"), st::desc::UnknownComponent);
  }
}

TEST(FormDescriptions, TabOrderIsDenseAmongWindowedControls) {
  for (const Form* form : kForms) {
    std::set<int> orders;
    for (const auto& c : form->components) {
      if (c.tabOrder >= 0) {
        EXPECT_TRUE(orders.insert(c.tabOrder).second) << c.name;
      }
    }
    // The set iterates in ascending order, so the orders must read 0, 1, 2 and so on; 0, 1, 3
    // fails at 3 against 2.
    int expected = 0;
    for (int order : orders) EXPECT_EQ(order, expected++) << form->name;
  }
}

TEST(FormDescriptions, ComponentsFitTheirFormUnlessMeantToBeCut) {
  for (const Form* form : kForms) {
    for (const auto& c : form->components) {
      if (c.kind == Kind::WebBrowser || c.width == 0) continue;  // the browser is cut off
      EXPECT_LE(c.left + c.width, form->clientWidth) << c.name;
      EXPECT_LE(c.top + c.height, form->clientHeight) << c.name;
    }
  }
}

TEST(FormDescriptions, TrayMenuListsItsItemsInMenuOrder) {
  const Component& menu = kForm1.Find("pmTrayIcon");
  ASSERT_EQ(menu.kind, Kind::PopupMenu);
  std::wstring captions;
  for (std::string_view item : menu.items) {
    const Component& c = kForm1.Find(item);
    EXPECT_EQ(c.kind, Kind::MenuItem) << item;
    captions.append(c.caption).append(L"|");
  }
  EXPECT_EQ(captions, L"Tarvelo(&A)...|-|亮度设置(&O)...|-|退出(&X)|");
}

}  // namespace
}  // namespace st::desc
