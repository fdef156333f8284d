// Compile-time member lists of plain records: JSON name and member pointer, in declaration order.
#pragma once
#include <cstddef>
#include <string_view>
#include <tuple>
#include <utility>

namespace corvane {

// One member of a record: its JSON name (spelled exactly as the field) and where it lives.
template <class C, class T>
struct FieldDesc {
    using Class = C;
    using Type = T;
    std::string_view name;
    T C::*member;
};

// Specialised next to every record type: `static constexpr auto list = std::tuple{CORVANE_FIELD(R, a), ...};`
template <class R>
struct RecordFields;

template <class R>
concept FieldRecord = requires { RecordFields<R>::list; };

// The JSON name is the member's own spelling, so the two cannot drift apart.
#define CORVANE_FIELD(C, m) ::corvane::FieldDesc<C, decltype(C::m)>{#m, &C::m}

// Calls f(desc) for every member of R in declaration order.
template <FieldRecord R, class F>
constexpr void ForEachField(F&& f) {
    std::apply([&](const auto&... desc) { (f(desc), ...); }, RecordFields<R>::list);
}

template <FieldRecord R>
constexpr std::size_t FieldCount() {
    return std::tuple_size_v<std::decay_t<decltype(RecordFields<R>::list)>>;
}

namespace detail {
// Converts to any (default-constructible) member type; only used unevaluated, to count how many
// initialisers R takes.
struct AnyMember {
    template <class T>
    operator T() const {
        return T();
    }
};
template <class R, class... A>
constexpr std::size_t CountAggregateMembers(A... a) {
    if constexpr (requires { R{a..., AnyMember{}}; }) return CountAggregateMembers<R>(a..., AnyMember{});
    else return sizeof...(A);
}
}  // namespace detail

// The number of data members of the plain record R (an aggregate without bases).
template <class R>
constexpr std::size_t MemberCount() {
    return detail::CountAggregateMembers<R>();
}

// True when R's list names every member of R exactly once: as many entries as R has members, no name
// twice (a name is the member's own spelling, so distinct names are distinct members).
template <FieldRecord R>
constexpr bool ListsEveryMemberOnce() {
    constexpr std::size_t n = FieldCount<R>();
    if (n != MemberCount<R>()) return false;
    std::string_view names[n > 0 ? n : 1] = {};
    std::size_t i = 0;
    ForEachField<R>([&](const auto& field) { names[i++] = field.name; });
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            if (names[a] == names[b]) return false;
    return true;
}

}  // namespace corvane
