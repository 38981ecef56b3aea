/*
 * Keeps the board's wanted, visible and caption state for named commands, together with the
 * handlers that run them. Each setter notifies the host hook and every listener. A command is
 * enabled only when the board wants it and it has a handler under its own name or its alias, or
 * the host can run the alias externally. Run follows the same order: the handler under the name,
 * then the one under the alias, then runExternal.
 */
#include "board/BoardCommands.h"

namespace kv {

void BoardCommands::SetEnabled(const QString& name, bool enabled) {
    // operator[] creates a default State for a new name, so the name then appears in Names.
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

// Maps popup and toolbar names to the menu items they stand for; any other name maps to itself.
QString BoardCommands::Alias(const QString& name) {
    static const QHash<QString, QString> aliases = {
        {"TreeMenu_Players_New", "MNU_Players_New"},       {"TreeMenu_Players_Update", "MNU_Players_Update"},
        {"TreeMenu_Players_Delete", "MNU_Players_Delete"}, {"TreeMenu_Players_EMail", "MNU_Players_EMail"},
        {"TreeMenu_Players_Print", "MNU_Players_Print"},   {"UpdatePlayer", "MNU_Players_Update"},
        {"DeletePlayer", "MNU_Players_Delete"},            {"TreeMenu_Site_New", "MNU_Web_Site_New"},
        {"TreeMenu_Site_Update", "MNU_Web_Site_Update"},   {"TreeMenu_Site_Delete", "MNU_Web_Site_Delete"},
        {"TreeMenu_Site_GoTo", "MNU_Web_Site_GoTo"},
    };
    return aliases.value(name, name);
}

bool BoardCommands::IsEnabled(const QString& name) const {
    // A name never set reads as a default State, which is wanted.
    if (!state_.value(name).wanted) return false;
    if (handlers_.contains(name) || handlers_.contains(Alias(name))) return true;
    return hasExternal && hasExternal(Alias(name));
}

void BoardCommands::SetHandler(const QString& name, std::function<void()> handler) {
    // An empty function removes the handler.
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
    if (handlers_.contains(name)) {
        const auto handler = handlers_.value(name);
        handler();
    } else if (handlers_.contains(Alias(name))) {
        const auto handler = handlers_.value(Alias(name));
        handler();
    } else {
        runExternal(Alias(name));
    }
    return true;
}

}  // namespace kv
