#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include "ToolProgramFixture.h"

namespace kv::test {

// One season of a pool: the organiser's program, the players' copies and every file they
// pass between them, all inside one temporary folder. Each stage starts with the organiser's
// program running on the saved pool at poolPath and leaves it so.
struct Season : ProgramDriver {
    QString poolPath;          // the organiser's pool file
    QStringList playerIds;     // every player entered so far, in the order they came in
};

// The stages, in the order the season runs them. Each checks what it produced; a fatal
// failure ends the season, as does a stage that cannot be played here (skipped).
void OrganiserSetsUpThePool(Season& season);
void PlayersEnterPicksOverTheNetwork(Season& season);
void PlayersEnterPicksOnTheWeb(Season& season);
void ResultsAndReports(Season& season);
void ReopenAndUpgrade(Season& season);

// The named child of a window, reported as a failure when it is missing.
template <class T>
T* Find(QWidget* w, const QString& name) {
    T* child = w->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

}  // namespace kv::test
