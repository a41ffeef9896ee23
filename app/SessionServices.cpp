// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SessionServices.h"

#include "platform/linux/X11Session.h"

namespace {
class X11SessionServices final : public SessionServices {
public:
    const Services& services() const override { return m_session.services(); }

private:
    X11Session m_session;
};
} // namespace

std::unique_ptr<SessionServices> chooseSessionServices()
{
    return std::make_unique<X11SessionServices>();
}
