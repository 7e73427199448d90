/*
 * Tests the toast helpers. format_price_mga turns a price member into grouped ariary text,
 * toast_text picks a title and body by notification kind, and wants_toast decides from the push
 * flag. Odd shapes and types fall back to defaults instead of failing.
 */
#include "client/src/social/toast.hpp"

#include <gtest/gtest.h>

namespace zumi {
namespace {

using nlohmann::json;

// A narrow no-break space, used as the separator between digit groups.
const std::string kNnbsp = "\u202F";

// Only JSON integers that fit in 64 signed bits are formatted. Floats (including 1e3, which parses
// as one), numbers out of range, strings, null, a missing member and a non-object all give 0 Ar.
// Grouping counts characters of the decimal text, sign included: -123456 is seven characters, so
// it splits as -, 123 and 456, while -12 stays whole.
TEST(FormatPriceMga, GroupsOfThreeFromTheRight) {
    const struct {
        json value;
        std::string text;
    } cases[] = {
        {0, "0 Ar"},
        {999, "999 Ar"},
        {1500, "1" + kNnbsp + "500 Ar"},
        {1234567, "1" + kNnbsp + "234" + kNnbsp + "567 Ar"},
        {-123456, "-" + kNnbsp + "123" + kNnbsp + "456 Ar"},  // the minus sign counts
        {-12, "-12 Ar"},
        {json::parse("9223372036854775807"), "9" + kNnbsp + "223" + kNnbsp + "372" + kNnbsp +
                                                 "036" + kNnbsp + "854" + kNnbsp + "775" + kNnbsp +
                                                 "807 Ar"},
        {json::parse("9223372036854775808"), "0 Ar"},  // above 64 signed bits
        {2500.5, "0 Ar"},
        {json::parse("1e3"), "0 Ar"},
        {"1500", "0 Ar"},
        {nullptr, "0 Ar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_price_mga(json{{"price", c.value}}, "price"), c.text) << c.value.dump();
    }
    EXPECT_EQ(format_price_mga(json::object(), "price"), "0 Ar");
    EXPECT_EQ(format_price_mga(json::array(), "price"), "0 Ar");
}

// Kinds match case-sensitively. Unknown or non-string kinds are handled like news: a non-empty
// string title is kept, otherwise the team message is used, and the body is used only if it is a
// string. A missing purchase title leaves an empty prefix. The sale's old price goes through
// format_price_mga, so 2500.5 becomes 0 Ar.
TEST(ToastText, TitleAndBodyByKind) {
    const struct {
        const char* notification;
        ToastText toast;
    } cases[] = {
        {R"({"kind":"purchase","data":{"title":"Tsingy Rush"}})",
         {"Tsingy Rush est dans ta bibliothèque", "Prêt à installer dans Zumi Store."}},
        {R"({"kind":"purchase"})",
         {" est dans ta bibliothèque", "Prêt à installer dans Zumi Store."}},
        {R"({"kind":"wishlist_sale","data":{"title":"Nosy Drift","price_mga":1500,
             "old_price_mga":2500.5}})",
         {"Nosy Drift est en promotion", "1\u202F500 Ar au lieu de 0 Ar"}},
        {R"({"kind":"studio_game","data":{"studio":"Lemur Lab","title":"Lemur Quest"}})",
         {"Nouveau jeu de Lemur Lab", "Lemur Quest"}},
        {R"({"kind":"friend_request","data":{"display_name":"Rija","username":"rija"}})",
         {"Rija veut être ton ami", "@rija · Réponds depuis le panneau Amis"}},
        {R"({"kind":"friend_accepted","data":{"display_name":"Hery"}})",
         {"Hery a accepté ta demande d'ami", "Vous êtes maintenant amis."}},
        {R"({"kind":"news","data":{"title":"Maintenance","body":"Ce soir."}})",
         {"Maintenance", "Ce soir."}},
        {R"({"kind":"news","data":{"title":"","body":"Salut"}})", {"Message de l'équipe", "Salut"}},
        {R"({"kind":"Purchase","data":{"title":7,"body":["x"]}})", {"Message de l'équipe", ""}},
        {R"({"kind":1,"data":"nope"})", {"Message de l'équipe", ""}},
        {R"({"data":{"title":"Seul"}})", {"Seul", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toast_text(json::parse(c.notification)), c.toast) << c.notification;
    }
}

// Only a boolean true under push counts. The string "true", 1, a missing member and documents that
// are not objects all give false.
TEST(WantsToast, OnlyTheLiteralTrue) {
    EXPECT_TRUE(wants_toast(json::parse(R"({"push":true})")));
    for (const char* text :
         {R"({"push":false})", R"({"push":"true"})", R"({"push":1})", "{}", "[true]", "true"}) {
        EXPECT_FALSE(wants_toast(json::parse(text))) << text;
    }
}

}  // namespace
}  // namespace zumi
