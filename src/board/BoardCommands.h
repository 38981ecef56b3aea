#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kv {

// The menu items, toolbar buttons and popup items whose state the board and the player tree
// set, by their control names ("MNU_Players_Update", "TreeMenu_Copy", toolbar "UpdatePlayer").
// Windows bind their actions to these entries; the board decides what is enabled, visible and
// captioned. A command also needs a handler to run: one whose window is not part of the
// program yet stays disabled whatever the board wants.
class BoardCommands {
public:
    struct State {
        bool wanted = true;   // what the board's rules say
        bool visible = true;
        QString caption;      // empty: the bound action keeps its own
    };

    void SetEnabled(const QString& name, bool enabled);
    void SetVisible(const QString& name, bool visible);
    void SetCaption(const QString& name, const QString& caption);

    // Enabled when the board's rules want it and something can run it.
    bool IsEnabled(const QString& name) const;
    bool IsWanted(const QString& name) const { return state_.value(name).wanted; }
    bool IsVisible(const QString& name) const { return state_.value(name).visible; }
    QString Caption(const QString& name) const { return state_.value(name).caption; }
    bool HasHandler(const QString& name) const { return handlers_.contains(name); }

    void SetHandler(const QString& name, std::function<void()> handler);
    // Runs the command when it is enabled; false otherwise.
    bool Run(const QString& name);

    // Commands run by the window that hosts the board (its menu dispatch): whether it has a
    // handler for a name, and running it. A popup item or toolbar key runs the menu item it
    // stands for (Alias).
    std::function<bool(const QString& name)> hasExternal;
    std::function<void(const QString& name)> runExternal;
    static QString Alias(const QString& name);

    // Called with the name after any change of a command's state: the host's one hook, and any
    // number of listeners of the board's own windows (a host that sets the hook keeps them).
    std::function<void(const QString& name)> onStateChanged;
    void AddListener(std::function<void(const QString& name)> listener) { listeners_.push_back(std::move(listener)); }

    // Every name the board has set so far.
    QStringList Names() const { return state_.keys(); }

private:
    void Notify(const QString& name) {
        if (onStateChanged) onStateChanged(name);
        for (const auto& listener : listeners_) listener(name);
    }
    std::vector<std::function<void(const QString&)>> listeners_;
    QHash<QString, State> state_;
    QHash<QString, std::function<void()>> handlers_;
};

}  // namespace kv
