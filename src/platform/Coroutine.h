// The coroutine vocabulary the engine's routines use, under one spelling for every build: the browser
// build's standard library still keeps it in its pre-standard place.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace corvane::platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace corvane::platform::coro
#else
#include <experimental/coroutine>
namespace corvane::platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace corvane::platform::coro
#endif
