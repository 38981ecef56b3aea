#include "upgrade/ConvertFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "core/BracketCodes.h"
#include "core/FieldTable.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "core/MiniPoolFolding.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "core/WindowsPaths.h"
#include "platform/PathNames.h"
#include "upgrade/RecordConversion.h"
#include "upgrade/ReportConversion.h"
#include "upgrade/SetupConversion.h"
#include "upgrade/WizardBoxes.h"

namespace kv::upgrade {

namespace {

constexpr int kVersionOffset = 75;  // byte 76, 0-based
constexpr int kVersionWidth = 3;

const char* const kBadVersion = "Bad version number found.  The input file version cannot be converted.";
const char* const kSameFile = "The input file and output file are the same.";

// size bytes of the image from firstByte on, of which only the first `length` belong to the
// section: the rest, and whatever lies beyond the file, is zero.
QByteArray Section(QByteArrayView image, int firstByte, int length, int size) {
    QByteArray out(size, '\0');
    const qsizetype from = firstByte - 1;
    const qsizetype available = std::min<qsizetype>(std::min(length, size), image.size() - from);
    if (available > 0) std::memcpy(out.data(), image.data() + from, static_cast<std::size_t>(available));
    return out;
}

QByteArray VersionBytes(QByteArrayView image) {
    QByteArray bytes = Section(image, kVersionOffset + 1, kVersionWidth, kVersionWidth);
    while (bytes.startsWith(' ')) bytes.remove(0, 1);
    while (bytes.endsWith(' ')) bytes.chop(1);
    return bytes;
}

// Player records the image holds whole.
qint64 PlayerRecordsIn(qint64 imageSize, const InputLayout& layout) {
    const qint64 bytes = imageSize - (layout.firstPlayerAt - 1);
    return bytes > 0 ? bytes / PlayerRecord::kSize : 0;
}

QString ExceptionTail(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return ErrorTail(kErrOutOfMemory, "Out of memory");
    return ErrorTail(kErrInternal, QString::fromLocal8Bit(e.what()));
}

// Runs one converter: a failure is shown under its name and ends the conversion.
template <class F>
bool RunConverter(const QString& name, WizardBoxes& boxes, const ConvertFileHooks& hooks, F&& convert) {
    try {
        if (hooks.beforeConverter) hooks.beforeConverter(name);
        convert();
        return true;
    } catch (const std::exception& e) {
        boxes.ShowWizardError(ConversionFailure(name, ExceptionTail(e)));
        return false;
    }
}

// The version and layout of an image, or nothing after the message that refuses it.
std::optional<std::pair<int, InputLayout>> CheckVersion(QByteArrayView image, WizardBoxes& boxes) {
    const VersionCheck check = ParseDataVersion(VersionBytes(image));
    if (check.kind == VersionCheck::NotANumber) {
        boxes.ShowWizardError(ConversionFailure("ConvertFile", ErrorTail(kErrTypeMismatch, "Type mismatch")));
        return std::nullopt;
    }
    const auto layout = InputLayoutOf(check.version);
    if (check.kind != VersionCheck::Convertible || !layout) {
        boxes.ShowWizardMessage(kBadVersion);
        return std::nullopt;
    }
    return std::make_pair(check.version, *layout);
}

bool TooManyPlayers(qint64 records, WizardBoxes& boxes) {
    if (records <= kMaxPlayers) return false;
    boxes.ShowWizardError(ConversionFailure("ConvertFile", ErrorTail(kErrOverflow, "Overflow")));
    return true;
}

}  // namespace

std::optional<InputLayout> InputLayoutOf(int version) {
    switch (version) {
        case 2:
        case 3:
            // The report section of these versions starts one byte before the 1,000-byte mark.
            return InputLayout{1001, 3000, 3501};
        case 4:
            return InputLayout{2001, 5001, 6001};
        case 5:
            return InputLayout{5001, 8001, 9001};
        case 6:
        case 7:
            return InputLayout{10001, 20001, 35001};
        default:
            return std::nullopt;
    }
}

QString PoolSizeProblem(QByteArrayView input, int version) {
    if (version < 6) return {};
    constexpr int kPoolSizeByte = 79;
    constexpr int kTourneySizeByte = 2477;
    const int sizesEnd = (version == 6 ? kPoolSizeByte : kTourneySizeByte) + 1;
    if (input.size() < sizesEnd)
        return QStringLiteral("The input file is cut short before the end of its pool settings.");
    int16_t poolSize = 0;
    field::Decode(input.data() + kPoolSizeByte - 1, poolSize);
    int16_t tourneySize = poolSize;  // a version 6 file takes its tournament size from its pool size
    if (version >= 7) field::Decode(input.data() + kTourneySizeByte - 1, tourneySize);
    if (!IsValidPoolSize(poolSize))
        return "The input file's pool size (" + QString::number(poolSize) + ") is not 2, 4, 8, 16, 32 or 64.";
    if (!PoolSizesValid(poolSize, tourneySize))
        return "The input file's tournament size (" + QString::number(tourneySize) + ") is not between 2 and 65.";
    return {};
}

VersionCheck ParseDataVersion(QByteArrayView trimmedVersion) {
    static const QRegularExpression number(QStringLiteral("^([0-9]+)(\\.[0-9]+)?$"));
    const QString text = QString::fromLatin1(trimmedVersion);
    const auto match = number.match(text);
    if (!match.hasMatch()) return {VersionCheck::NotANumber, 0};
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) return {VersionCheck::NotANumber, 0};
    if (value > 7) return {VersionCheck::Newer, 0};
    const int whole = static_cast<int>(value);
    if (whole != value || whole < 2) return {VersionCheck::Unsupported, 0};
    return {VersionCheck::Convertible, whole};
}

namespace {

// The input's settings record, converted to the current version.
SetupRecord ConvertedSetup(QByteArrayView input, int version, const InputLayout& layout, const QString& programFolder) {
    const int setupBytes = layout.pairingsAt - 1;
    return ConvertSetupRecord(Section(input, 1, setupBytes, std::max(setupBytes, SetupRecord::kSize)), version,
                              programFolder);
}

}  // namespace

std::optional<QByteArray> ConvertImage(QByteArrayView input, const WizardState& state, WizardBoxes& boxes,
                                       int* playersConverted, QStringList* folderChanges,
                                       const ConvertFileHooks& hooks) {
    if (playersConverted) *playersConverted = 0;
    if (folderChanges) folderChanges->clear();
    const auto checked = CheckVersion(input, boxes);
    if (!checked) return std::nullopt;
    const int version = checked->first;
    const InputLayout layout = checked->second;
    // Sizes no pool can have would convert into a file the pool manager refuses.
    if (const QString problem = PoolSizeProblem(input, version); !problem.isEmpty()) {
        boxes.ShowWizardMessage(problem);
        return std::nullopt;
    }
    const qint64 records = state.ConvertPlayers ? PlayerRecordsIn(input.size(), layout) : 0;
    if (TooManyPlayers(records, boxes)) return std::nullopt;

    auto pool = std::make_unique<Pool>();
    SetupRecord& setup = pool->Setup;
    PairingsRecord& pairings = pool->Pairings;
    if (!RunConverter("ConvertSetupRecord", boxes, hooks,
                      [&] { setup = ConvertedSetup(input, version, layout, state.ProgramFolder); }))
        return std::nullopt;

    if (state.TourneyInfoNew) {
        setup.TourneyName.Set(state.TourneyName);
        setup.TournamentYear.Set(state.TourneyYear);
        // The report folder that the conversion of an old file made keeps the name read from it.
    }
    if (state.ContactInfoNew) {
        setup.ContactName.Set(state.ContactName);
        setup.ContactEmail.Set(state.ContactEmail);
    }

    if (!RunConverter("ConvertPairingsRecord", boxes, hooks, [&] {
            pairings.Read(Section(input, layout.pairingsAt, layout.reportAt - layout.pairingsAt, PairingsRecord::kSize));
            ConvertPairingsRecord(pairings, setup, version);
        }))
        return std::nullopt;
    if (!RunConverter("ConvertReportRecord", boxes, hooks, [&] {
            pool->Report.Read(
                Section(input, layout.reportAt, layout.firstPlayerAt - layout.reportAt, ReportRecord::kSize));
            ConvertReportRecord(pool->Report, setup, version, state.Colors);
        }))
        return std::nullopt;

    if (state.NewTournament) {
        SetPoolDefaults(*pool, PoolDefaultsKind::FU, state.ProgramFolder, state.Colors);
        ClearPairings(*pool);
        // A small pool starts with its bye games decided, as a new small pool does.
        if (IsMiniPoolSize(setup.PoolSize)) PresetByeResults(pairings, setup, setup.PoolSize);
    }
    // Folders and files of the Windows computer the file comes from never reach this one's file
    // system; a header or footer file that is not here is of no use either.
    const QStringList changes = BringWindowsPathsHome(setup, pool->Report, AbsentHtmlFiles::Drop);

    PlayerTable& table = pool->Players;
    const int count = static_cast<int>(records);
    const bool converted = RunConverter("ConvertPlayerRecord", boxes, hooks, [&] {
        table.PlayerCapacity = std::max(count, 1);
        table.PlayerCount = count;
        table.ResetPlayerArrays();
        for (int row = 1; row <= count; ++row) {
            const qsizetype at = layout.firstPlayerAt - 1 + static_cast<qsizetype>(row - 1) * PlayerRecord::kSize;
            table.LoadedPlayer =
                ConvertPlayerRecord(input.sliced(at, PlayerRecord::kSize), version, setup, pairings, state.ConvertPicks);
            table.PlayerRow = row;
            table.MoveRecordToPlayer();
        }
    });
    if (!converted) return std::nullopt;
    if (playersConverted) *playersConverted = count;
    if (folderChanges) *folderChanges = changes;
    try {
        return WritePoolImage(*pool);
    } catch (const std::exception& e) {
        boxes.ShowWizardError(ConversionFailure("ConvertFile", ExceptionTail(e)));
        return std::nullopt;
    }
}

UpgradeResult ConvertFile(const WizardState& state, WizardBoxes& boxes, const ConvertFileHooks& hooks) {
    UpgradeResult result;
    result.UpgradeFailed = true;
    const auto fail = [&](const QString& tail) {
        boxes.ShowWizardError(ConversionFailure("ConvertFile", tail));
        return result;
    };
    const QString inputPath = state.InputFile();
    const QString outputPath = state.OutputFile();

    // Only a regular file is read (a FIFO would wait for a writer, a device never end), and no more
    // of it than its largest pool: a longer file has more players than a pool holds in any layout.
    FileRead read;
    try {
        read = ReadRegularFile(inputPath, kLargestPoolImage, Excess::Cut);
    } catch (const std::bad_alloc& e) {
        return fail(ExceptionTail(e));
    }
    if (!read.Ok()) return fail(FileErrorTail(read));
    QByteArray image = std::move(read.bytes);
    // The version decides how much of the file is used.
    const auto checked = CheckVersion(image, boxes);
    if (!checked) return result;
    const InputLayout layout = checked->second;
    const qint64 size = image.size();
    if (state.ConvertPlayers && TooManyPlayers(PlayerRecordsIn(size, layout), boxes)) return result;
    if (!state.ConvertPlayers) image.truncate(std::min<qsizetype>(size, layout.firstPlayerAt - 1));

    int players = 0;
    QStringList changes;
    const auto output = ConvertImage(image, state, boxes, &players, &changes, hooks);
    if (!output) return result;

    // Another name of the input (a link, another spelling) must never be written over it.
    if (SameFileOrFolder(inputPath, outputPath)) {
        boxes.ShowWizardMessage(kSameFile);
        return result;
    }
    SafeFileWriter file(outputPath, hooks.fault);
    if (!file.Open() || !file.Write(*output) || !file.Commit())
        return fail(FileErrorTail(file));
    result.UpgradeFailed = false;
    result.PlayersConverted = players;
    result.FolderChanges = changes;
    return result;
}

QString ResultsText(const WizardState& state, const UpgradeResult& result) {
    if (result.UpgradeFailed) return "An error occurred trying to upgrade your file.  Please try again.";
    const QString crlf = QStringLiteral("\r\n");
    QString players;
    if (!state.ConvertPlayers) {
        players = "Reset.";
    } else {
        players = QString::number(result.PlayersConverted) +
                  (state.ConvertPicks ? " Players and Picks Converted." : " Players (No Picks) Converted.");
    }
    const QStringList lines = {
        "The upgraded file has been built as '" + state.OutputFile() + "'.",
        "",
        "You can now open this file in Korvalt using the File Open menu.",
        "",
        "Upgrade Results:  ",
        "",
        "Custom Settings:  Converted.",
        QString("Tournament Information:  ") + (state.NewTournament ? "Reset." : "Converted."),
        "Player Information:  " + players,
    };
    QString text;
    for (const QString& line : lines) text += line + crlf;
    if (!result.FolderChanges.isEmpty()) {
        text += crlf + "Changed for this computer:  " + crlf + crlf;
        for (const QString& change : result.FolderChanges) text += change + crlf;
    }
    return text;
}

ConvertedInformation ConvertedInformationOf(QByteArrayView input, int version, const QString& programFolder) {
    const auto layout = InputLayoutOf(version);
    if (!layout) return {};
    const SetupRecord setup = ConvertedSetup(input, version, *layout, programFolder);
    // Shown as a box shows a field: without the blanks around it, and without the zero bytes of a
    // field an old version never wrote.
    const auto shown = [](const QString& field) { return QString(field).remove(QChar(0)).trimmed(); };
    return {shown(setup.TourneyName.Text()), shown(setup.TournamentYear.Text()), shown(setup.ContactName.Text()),
            shown(setup.ContactEmail.Text())};
}

}  // namespace kv::upgrade
