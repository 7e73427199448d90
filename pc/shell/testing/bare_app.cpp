/*
 * Builds an App around a bare Impl: fresh states, the facilities registry shared with facility(),
 * and a context set later.
 */
#include "shell/testing/bare_app.hpp"

#include "shell/app_impl.hpp"

namespace zumi::testing {

BareApp::BareApp() {
    auto impl = std::make_unique<App::Impl>();
    impl->states = std::make_shared<StateRegistry>();
    impl->facilities = facilities_;
    app_ = std::make_unique<App>(std::move(impl));
}

void BareApp::context(AppContext context) {
    App::Impl::of(*app_).context = std::move(context);
}

}  // namespace zumi::testing
