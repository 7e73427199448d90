#pragma once
// A JSON value its producer already wrote as text. The shell hands it to the page byte for
// byte, so the page sees the producer's member order and spelling of numbers.

#include <optional>
#include <string>

namespace zumi {

class JsonText {
  public:
    // None when the text is not exactly one well-formed JSON value (blanks around it allowed):
    // nothing else may reach the page.
    static std::optional<JsonText> from(std::string text);

    const std::string& text() const { return text_; }

  private:
    // Only `from` makes one; the tag also keeps brace lists meant for a Json value from
    // matching this type.
    struct Checked {};
    JsonText(Checked, std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace zumi
