#include "browser/browser_state.h"

#include "browser/directory_text.h"
#include "browser/file_name_setting.h"
#include "host/os.h"
#include "host/paths.h"

namespace dk {

BrowserState::BrowserState(ListServices& services)
    : m_services(services), m_drives(services.drives())
{
    for (const std::string& drive : m_drives)
        m_roots.push_back(absoluteDirectory(m_services.driveRoot(drive), {}));

    // A working directory that vanished leaves the lists empty and usable.
    const std::optional<std::string> working = m_services.currentDirectory().path;
    const std::string start = working ? absoluteDirectory(*working, {}) : std::string();
    m_Dir1 = start;
    m_file1 = start;
    if (!start.empty())
        remember(start);

    if (!m_drives.empty()) {
        const std::string volume = paths::volumeOf(start, m_roots);
        m_drive = 0;
        for (std::size_t i = 0; i < m_roots.size(); ++i)
            if (!volume.empty() && m_roots[i] == volume)
                m_drive = static_cast<int>(i);
    }
}

BrowserUpdate BrowserState::selectDrive(int index)
{
    BrowserUpdate update;
    if (index < 0 || static_cast<std::size_t>(index) >= m_drives.size() || index == m_drive)
        return outcome(std::move(update));
    m_drive = index;
    update.events.push_back(BrowserEvent::Drive1Change);
    onDrive1Change(update);
    return outcome(std::move(update));
}

// A folder deleted or renamed since it was listed still stands in the list: opening it
// shows the nearest folder above it that is still there, and when that is the one shown,
// shows it afresh, so that the vanished entry goes and the user sees where they are.
BrowserUpdate BrowserState::openDirectory(const std::string& directory)
{
    const std::string wanted = absoluteDirectory(directory, {});
    if (wanted.empty() || canShow(wanted))
        return setDir1Path(directory);
    const std::string nearest = nearestShownAbove(wanted);
    if (nearest != m_Dir1)
        return setDir1Path(nearest);
    BrowserUpdate update;
    update.Dir1Moved = true;
    update.events.push_back(BrowserEvent::Dir1Change);
    onDir1Change(update);
    return outcome(std::move(update));
}

BrowserUpdate BrowserState::setDir1Path(const std::string& path)
{
    BrowserUpdate update;
    moveDir1(path, update);
    return outcome(std::move(update));
}

BrowserUpdate BrowserState::setFileName(const std::string& setting)
{
    BrowserUpdate update;
    applyFileName(setting, m_file1, update);
    return outcome(std::move(update));
}

BrowserUpdate BrowserState::onCombo1Change(const std::string& text)
{
    BrowserUpdate update;
    update.events.push_back(BrowserEvent::Combo1Change);
    if (!m_typingBase)
        m_typingBase = m_file1;
    m_typing = true;
    applyFileName(text, *m_typingBase, update);
    m_typing = false;
    return outcome(std::move(update));
}

BrowserUpdate BrowserState::onCombo1Click(const std::string& text)
{
    BrowserUpdate update;
    update.events.push_back(BrowserEvent::Combo1Click);
    startTypingAfresh();
    // The pattern field as it stands, trailing blanks included.
    applyFileName(text.substr(0, 5), m_file1, update);
    return outcome(std::move(update));
}

BrowserUpdate BrowserState::onFile1DoubleClick()
{
    BrowserUpdate update;
    update.events.push_back(BrowserEvent::File1DoubleClick);
    update.keys = "^p";
    return outcome(std::move(update));
}

// A relative SaveStateDir names a folder of the working directory, as the palette file
// built from it does for the tool started there.
BrowserUpdate BrowserState::onSaveClick(const std::string& SaveStateDir)
{
    startTypingAfresh();
    // Gone: a relative SaveStateDir then names nothing.
    const std::string workingDirectory = m_services.currentDirectory().path.value_or(std::string());
    return setDir1Path(absoluteDirectory(SaveStateDir, workingDirectory));
}

BrowserUpdate BrowserState::openFolder(const std::string& folder)
{
    BrowserUpdate update;
    const std::string directory = absoluteDirectory(folder, {});
    if (directory.empty() || !canShow(directory))
        return outcome(std::move(update));
    startTypingAfresh();
    const std::string volume = paths::volumeOf(directory, m_roots);
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (volume.empty() || m_roots[i] != volume || static_cast<int>(i) == m_drive)
            continue;
        m_drive = static_cast<int>(i);
        update.events.push_back(BrowserEvent::Drive1Change);
        onDrive1Change(update);
        break;
    }
    moveDir1(directory, update);
    return outcome(std::move(update));
}

bool BrowserState::canShow(const std::string& directory) const
{
    return paths::isRoot(directory) || m_services.isDirectory(directory);
}

BrowserUpdate BrowserState::outcome(BrowserUpdate update) const
{
    update.Dir1 = m_Dir1;
    update.file1 = m_file1;
    update.pattern = m_pattern;
    return update;
}

// A path that is empty, relative, no existing directory or the one shown moves nothing
// and raises nothing.
void BrowserState::moveDir1(const std::string& path, BrowserUpdate& update)
{
    const std::string directory = absoluteDirectory(path, {});
    if (directory.empty() || directory == m_Dir1 || !canShow(directory))
        return;
    m_Dir1 = directory;
    remember(directory);
    update.Dir1Moved = true;
    update.events.push_back(BrowserEvent::Dir1Change);
    onDir1Change(update);
}

void BrowserState::moveFile1(const std::string& path, BrowserUpdate& update)
{
    const std::string directory = absoluteDirectory(path, {});
    if (directory.empty() || directory == m_file1 || !canShow(directory))
        return;
    m_file1 = directory;
    update.file1Moved = true;
    update.events.push_back(BrowserEvent::File1PathChange);
    onFile1PathChange(update);
}

// A directory part that names no existing directory moves nothing and changes no
// pattern; a name part without "*" or "?" keeps the pattern.
void BrowserState::applyFileName(const std::string& setting, const std::string& relativeTo,
                                 BrowserUpdate& update)
{
    const FileNameSetting split = splitFileNameSetting(setting, relativeTo);
    if (split.hasDirectory && (split.directory.empty() || !canShow(split.directory)))
        return;
    if (!split.pattern.empty() && split.pattern != m_pattern) {
        m_pattern = split.pattern;
        update.patternChanged = true;
    }
    if (split.hasDirectory)
        moveFile1(split.directory, update);
}

// `Dir1` goes to the directory last shown on the drive during this run, or to the nearest
// directory above it still there, otherwise to the drive's root.
void BrowserState::onDrive1Change(BrowserUpdate& update)
{
    startTypingAfresh();
    const std::string& root = m_roots[static_cast<std::size_t>(m_drive)];
    if (root.empty())
        return;
    const auto last = m_lastShown.find(root);
    std::string target = last == m_lastShown.end() ? root : last->second;
    while (target != root && !m_services.isDirectory(target)) {
        const std::vector<std::string> links = paths::chain(target);
        target = links.size() > 1 ? links[links.size() - 2] : root;
    }
    moveDir1(target, update);
}

// The directory itself when it can be shown, else the nearest one above it that can; a
// root can always be shown, so the walk ends there at the latest.
std::string BrowserState::nearestShownAbove(const std::string& directory) const
{
    std::vector<std::string> links = paths::chain(directory);
    while (links.size() > 1 && !canShow(links.back()))
        links.pop_back();
    return links.empty() ? directory : links.back();
}

void BrowserState::onDir1Change(BrowserUpdate& update)
{
    startTypingAfresh();
    moveFile1(m_Dir1, update);
}

void BrowserState::onFile1PathChange(BrowserUpdate& update)
{
    startTypingAfresh();
    moveDir1(m_file1, update);
}

void BrowserState::remember(const std::string& directory)
{
    const std::string volume = paths::volumeOf(directory, m_roots);
    if (!volume.empty())
        m_lastShown[volume] = directory;
}

// The lists moved, or an entry was chosen, by something other than the typing itself.
// The moves a keystroke sets off are its own and keep the typing going.
void BrowserState::startTypingAfresh()
{
    if (!m_typing)
        m_typingBase.reset();
}

} // namespace dk
