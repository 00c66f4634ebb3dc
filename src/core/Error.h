#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "core/TextEncoding.h"

namespace core {

// Base of every error the program raises. The message is kept in UTF-16 for
// the error box; what() carries the same text in UTF-8 for logs and tests.
// The wide text sits behind a shared pointer so that copying the exception
// (as throw and catch-by-value do) cannot itself throw.
class Error : public std::runtime_error {
public:
    explicit Error(std::wstring message)
        : std::runtime_error(EncodeUtf8(message)),
          message_(std::make_shared<const std::wstring>(std::move(message))) {}

    const std::wstring& message() const noexcept { return *message_; }

private:
    std::shared_ptr<const std::wstring> message_;
};

}  // namespace core
