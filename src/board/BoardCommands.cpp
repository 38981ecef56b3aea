#include "board/BoardCommands.h"

namespace kv {

void BoardCommands::SetEnabled(const QString& name, bool enabled) {
    state_[name].wanted = enabled;
    Notify(name);
}

void BoardCommands::SetVisible(const QString& name, bool visible) {
    state_[name].visible = visible;
    Notify(name);
}

void BoardCommands::SetCaption(const QString& name, const QString& caption) {
    state_[name].caption = caption;
    Notify(name);
}

bool BoardCommands::IsEnabled(const QString& name) const {
    return state_.value(name).wanted && handlers_.contains(name);
}

void BoardCommands::SetHandler(const QString& name, std::function<void()> handler) {
    if (handler) {
        handlers_[name] = std::move(handler);
    } else {
        handlers_.remove(name);
    }
    Notify(name);
}

bool BoardCommands::Run(const QString& name) {
    if (!IsEnabled(name)) return false;
    // Copy: a handler may replace handlers while it runs.
    const auto handler = handlers_.value(name);
    handler();
    return true;
}

}  // namespace kv
