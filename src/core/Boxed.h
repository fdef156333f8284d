// A value of any type, as it travels on the event bus and through listener callbacks ("object").
#pragma once
#include <any>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace corvane {

// Holds one value of any copyable type, or nothing. Text (string literals included) is always held
// as std::string, so a payload sent as "fuhuo" reads back with As<std::string>().
//
//   Boxed b = 5;        b.ToString() == "5"     b.ToInt32() == 5     *b.As<int>() == 5
//   Boxed d = 12.0;     d.ToString() == "12"    d.ToInt32() == 12    (numbers are read back from text)
//   Boxed s = "fuhuo";  *s.As<std::string>() == "fuhuo"
class Boxed {
public:
    Boxed() = default;
    Boxed(const char* s) : value_(std::string(s ? s : "")), text_(&TextOf<std::string>) {}
    Boxed(std::string_view s) : value_(std::string(s)), text_(&TextOf<std::string>) {}
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Boxed> &&
                 !std::is_convertible_v<const std::remove_cvref_t<T>&, std::string_view>)
    Boxed(T&& v) : value_(std::forward<T>(v)), text_(&TextOf<std::remove_cvref_t<T>>) {}
    Boxed(std::string s) : value_(std::move(s)), text_(&TextOf<std::string>) {}

    bool HasValue() const { return value_.has_value(); }
    explicit operator bool() const { return HasValue(); }
    const std::type_info& type() const { return value_.type(); }

    template <class T>
    bool Is() const {
        return value_.type() == typeid(T);
    }
    // The held value when it is exactly a T, else null.
    template <class T>
    const T* As() const {
        return std::any_cast<T>(&value_);
    }
    template <class T>
    T* As() {
        return std::any_cast<T>(&value_);
    }

    // The value's text: text as itself, numbers in the invariant form ("5", "0.5"), booleans
    // "True"/"False", a type with a ToString() member through it, nothing as "", anything else as its
    // type's name.
    std::string ToString() const { return text_ ? text_(value_) : std::string(); }

    // Reads the value back as a 32-bit integer by parsing its text, the bus's convention for numbers.
    // Throws std::invalid_argument naming the text when it is not a whole number in range.
    int ToInt32() const;
    static int ParseInt32(std::string_view text);

private:
    using TextFn = std::string (*)(const std::any&);
    template <class T>
    static std::string TextOf(const std::any& a);
    static std::string NumberText(long long v);
    static std::string NumberText(unsigned long long v);
    static std::string NumberText(double v);
    static std::string NumberText(float v);
    static std::string TypeText(const std::type_info& t);

    std::any value_;
    TextFn text_ = nullptr;
};

template <class T>
std::string Boxed::TextOf(const std::any& a) {
    const T& v = *std::any_cast<T>(&a);
    if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_same_v<T, float>) {
        return NumberText(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return NumberText(double(v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return NumberText((long long)v);
    } else if constexpr (std::is_integral_v<T>) {
        return NumberText((unsigned long long)v);
    } else if constexpr (std::is_enum_v<T>) {
        return NumberText((long long)v);
    } else if constexpr (requires { { v.ToString() } -> std::convertible_to<std::string>; }) {
        return v.ToString();
    } else {
        return TypeText(typeid(T));
    }
}

}  // namespace corvane
