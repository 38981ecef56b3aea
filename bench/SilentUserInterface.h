/*
 * Each method either does nothing or gives a fixed answer, so reports and loaders run without
 * waiting on a person. The mouse pointer is only stored, and reading it gives back the last value
 * set, starting at PointerDefault. Every file and folder dialog returns an empty string, and the
 * font chooser returns a cancelled result.
 */
#pragma once

#include <cstdio>

#include "core/UserInterface.h"

namespace kv::bench {

// A user interface nobody sees: a benchmark measures the work alone. A box would mean the work
// failed, so its text goes to the error output.
class SilentUserInterface : public UserInterface {
public:
    // MsgOk is returned whatever buttons were asked for, so the caller goes on as if the box had
    // been acknowledged.
    int MessageBox(BoxIcon, const QString&, const QString& text, BoxButtons, int) override {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(text));
        return MsgOk;
    }
    void Beep() override {}
    int MousePointer() const override { return pointer_; }
    void SetMousePointer(int pointer) override { pointer_ = pointer; }
    void SetStatusPanel(int, const QString&) override {}
    void ProcessEvents() override {}
    // The job runs at once on the calling thread, and the third argument is never called.
    void RunWorkingWindow(const QString&, const std::function<void()>& job, const std::function<void()>&) override {
        job();
    }
    bool SetWorkingText(const QString&) override { return true; }
    void ShowWarningWindow(const QString&) override {}
    QString OpenFileDialog(QObject*, const QList<FileFilter>&, const QString&, const QString&) override { return {}; }
    QString SaveFileDialog(QObject*, const QList<FileFilter>&, const QString&, const QString&, bool) override {
        return {};
    }
    QString FolderDialog(QObject*, const QString&, const QString&) override { return {}; }
    ChooserResult ChooseFont(QObject*, FontChoice&) override { return ChooserResult::Cancelled(); }
    LaunchResult OpenTarget(const QString&, const std::function<void(LaunchResult)>&) override {
        return LaunchResult::Ok;
    }
    bool StartProgram(const QString&, const QStringList&) override { return true; }
    bool PlaySoundFile(const QString&) override { return true; }
    void ShowHelpPage(const QString&) override {}
    void CloseHelp() override {}
    void SendHelpKeyToActiveWindow() override {}

private:
    int pointer_ = PointerDefault;
};

}  // namespace kv::bench
