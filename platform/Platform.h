// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

#include <memory>
#include <mutex>

// The one registry through which Orvalin reaches the desktop. Each service interface T (Pasteboard,
// DefaultsStore, SecretStore, HttpClient, ...) has one slot. The first get<T>() fills an empty slot with the
// Linux implementation (createNative<T>, defined next to that implementation); a test installs a fake first.
namespace Platform {

/// Creates the real Linux implementation of T. Each implementation file defines its specialisation.
template <class T> std::unique_ptr<T> createNative();

namespace detail {
template <class T> struct Slot {
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::unique_ptr<T>& instance()
    {
        static std::unique_ptr<T> p;
        return p;
    }
    // Real services hold Qt objects that must go before the application object does.
    static void release()
    {
        std::lock_guard lock(mutex());
        instance().reset();
    }
};
} // namespace detail

/// The service for T: an installed fake, or the real implementation created on first use.
template <class T> T& get()
{
    using S = detail::Slot<T>;
    std::lock_guard lock(S::mutex());
    auto& p = S::instance();
    if (!p) {
        p = createNative<T>();
        qAddPostRoutine(&S::release);
    }
    return *p;
}

/// Replaces the service for T (tests install fakes); nullptr empties the slot.
template <class T> void install(std::unique_ptr<T> service)
{
    using S = detail::Slot<T>;
    std::lock_guard lock(S::mutex());
    S::instance() = std::move(service);
}

/// Installs a fake and hands back a pointer to it for the test to inspect.
template <class T, class Fake, class... Args> Fake* installFake(Args&&... args)
{
    auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
    Fake* raw = fake.get();
    install<T>(std::move(fake));
    return raw;
}

} // namespace Platform
