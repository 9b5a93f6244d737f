#include "SoundFontLoader.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "FileIdentity.h"
#include "SoundFontFile.h"

namespace {

// A file as it was when read: another size, time of change or inode is
// another file.
struct TFileId {
    std::string Path;
    TFileIdentity Identity;
    bool operator==(const TFileId&) const = default;
};

TReadAt ReaderOf(int fd, const std::string& path) {
    return [fd, path](uint64_t offset, void* out, size_t size) {
        auto* to = static_cast<char*>(out);
        while (size > 0) {
            const ssize_t n = ::pread(fd, to, size, off_t(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw std::runtime_error(path + ": cannot read");
            to += n, offset += uint64_t(n), size -= size_t(n);
        }
    };
}

// FluidSynth opens the file again by name each time a preset's samples are
// loaded (dynamic sample loading); the rewritten hydra is kept for the few
// files last opened, so that is not read and rewritten each time. The file
// callbacks carry no user data, so this is the process's.
std::mutex FontsLock;
std::list<std::pair<TFileId, std::shared_ptr<const TPlayedFont>>> Fonts;
constexpr size_t kFontsKept = 4;

std::shared_ptr<const TPlayedFont> FontFor(const TFileId& id, const TReadAt& read) {
    {
        std::lock_guard g(FontsLock);
        for (auto it = Fonts.begin(); it != Fonts.end(); ++it)
            if (it->first == id) {
                Fonts.splice(Fonts.begin(), Fonts, it);
                return it->second;
            }
    }
    auto font = std::make_shared<const TPlayedFont>(TPlayedFont::Read(read, uint64_t(id.Identity.Size), id.Path));
    std::lock_guard g(FontsLock);
    Fonts.emplace_front(id, font);
    if (Fonts.size() > kFontsKept) Fonts.pop_back();
    return font;
}

struct TOpenFont {
    int Fd = -1;
    TReadAt Read;
    std::shared_ptr<const TPlayedFont> Font;
    uint64_t Position = 0;
};

// The callbacks never let an exception through FluidSynth's C code.
void* OpenFont(const char* filename) {
    const int fd = ::open(filename, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    try {
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw std::runtime_error("not a file");
        auto open = std::make_unique<TOpenFont>();
        open->Fd = fd;
        open->Read = ReaderOf(fd, filename);
        open->Font = FontFor({filename, FileIdentityOfFd(fd)}, open->Read);
        return open.release();
    } catch (const std::exception&) {
        // Not ours to read: FluidSynth's own loader takes the file next.
        ::close(fd);
        return nullptr;
    }
}

int ReadFont(void* buffer, fluid_long_long_t count, void* handle) {
    auto* f = static_cast<TOpenFont*>(handle);
    if (count < 0 || uint64_t(count) > f->Font->Size() - f->Position) return FLUID_FAILED;
    try {
        f->Font->ReadAt(f->Read, f->Position, buffer, size_t(count));
    } catch (const std::exception&) {
        return FLUID_FAILED;
    }
    f->Position += uint64_t(count);
    return FLUID_OK;
}

int SeekFont(void* handle, fluid_long_long_t offset, int origin) {
    auto* f = static_cast<TOpenFont*>(handle);
    const fluid_long_long_t size = fluid_long_long_t(f->Font->Size());
    const fluid_long_long_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? fluid_long_long_t(f->Position)
                                   : origin == SEEK_END ? size
                                                        : -1;
    if (base < 0 || offset < -base || offset > size - base) return FLUID_FAILED;
    f->Position = uint64_t(base + offset);
    return FLUID_OK;
}

fluid_long_long_t TellFont(void* handle) { return fluid_long_long_t(static_cast<TOpenFont*>(handle)->Position); }

int CloseFont(void* handle) {
    auto* f = static_cast<TOpenFont*>(handle);
    const int result = ::close(f->Fd) == 0 ? FLUID_OK : FLUID_FAILED;
    delete f;
    return result;
}

}  // namespace

int LoadSoundFont(fluid_synth_t* synth, fluid_settings_t* settings, const std::string& path) {
    // FluidSynth tries the loaders last added first and takes one only
    // before any soundfont is loaded.
    if (fluid_synth_sfcount(synth) == 0)
        if (fluid_sfloader_t* loader = new_fluid_defsfloader(settings)) {
            fluid_sfloader_set_callbacks(loader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont);
            fluid_synth_add_sfloader(synth, loader);
        }
    return fluid_synth_sfload(synth, path.c_str(), 0);
}
