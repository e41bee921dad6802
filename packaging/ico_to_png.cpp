// Build-time helper: writes the window icon as the PNG files of the desktop's icon theme.
//   ico_to_png ICON OUT_DIR NAME SIZE...
// writes OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE. A size the icon holds is copied pixel
// for pixel; any other is scaled from the largest image the icon holds.
#include <wx/filename.h>
#include <wx/imagbmp.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

wxImage image_of_size(const wxString& icon, int size) {
    const int count = wxImage::GetImageCount(icon, wxBITMAP_TYPE_ICO);
    wxImage largest;
    for (int i = 0; i < count; ++i) {
        wxImage image(icon, wxBITMAP_TYPE_ICO, i);
        if (!image.IsOk()) continue;
        if (image.GetWidth() == size && image.GetHeight() == size) return image;
        if (!largest.IsOk() || image.GetWidth() > largest.GetWidth()) largest = image;
    }
    if (!largest.IsOk()) return largest;
    return largest.Scale(size, size, wxIMAGE_QUALITY_HIGH);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: ico_to_png ICON OUT_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    wxInitializer toolkit;  // a console start-up: no display is needed
    if (!toolkit.IsOk()) return 1;
    wxImage::AddHandler(new wxICOHandler);
    wxImage::AddHandler(new wxPNGHandler);
    const wxString icon = wxString::FromUTF8(argv[1]);
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const wxImage image = size > 0 ? image_of_size(icon, size) : wxImage();
        if (!image.IsOk()) {
            std::fprintf(stderr, "ico_to_png: no %s-pixel image from %s\n", argv[i], argv[1]);
            return 1;
        }
        const std::string dir = std::string(argv[2]) + "/" + argv[i] + "x" + argv[i] + "/apps";
        wxFileName::Mkdir(wxString::FromUTF8(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString out = wxString::FromUTF8(dir + "/" + argv[3] + ".png");
        if (!image.SaveFile(out, wxBITMAP_TYPE_PNG)) return 1;
    }
    return 0;
}
