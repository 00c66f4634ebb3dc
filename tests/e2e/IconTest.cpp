// The program's icon carries a drawn image for every size Windows asks for:
// the title bar and task bar from 100 to 250 % scaling, and Explorer's views.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "support/AppProcess.h"

namespace {

#pragma pack(push, 2)
struct IconDirEntry {  // one image of an icon group resource
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct IconDir {
    WORD reserved, type, count;
    IconDirEntry entries[1];
};
#pragma pack(pop)

// The size an image resource really holds: a PNG's header or a bitmap's.
std::pair<int, int> imageSize(const BYTE* data, DWORD bytes) {
    static const BYTE png[] = {0x89, 'P', 'N', 'G'};
    if (bytes >= 24 && std::memcmp(data, png, 4) == 0) {
        auto big = [data](int at) { return data[at] << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3]; };
        return {big(16), big(20)};
    }
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    return {header->biWidth, header->biHeight / 2};  // the mask doubles the height
}

TEST(ProgramIcon, HasADrawnImageForEverySizeWindowsAsksFor) {
    const std::wstring path = e2e::kestomarPath().wstring();
    HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    HRSRC group = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* dir = static_cast<const IconDir*>(::LockResource(::LoadResource(module, group)));
    std::set<int> sizes;
    for (WORD i = 0; i < dir->count; ++i) {
        const IconDirEntry& entry = dir->entries[i];
        const int listed = entry.width ? entry.width : 256;
        HRSRC image = ::FindResourceW(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
        ASSERT_NE(image, nullptr);
        const auto* bits = static_cast<const BYTE*>(::LockResource(::LoadResource(module, image)));
        EXPECT_EQ(imageSize(bits, ::SizeofResource(module, image)), std::make_pair(listed, listed));
        EXPECT_EQ(entry.bitCount, 32) << listed << " px: with an alpha channel";
        sizes.insert(listed);
    }
    ::FreeLibrary(module);
    EXPECT_EQ(sizes, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

}  // namespace
