#pragma once
// The about window's logic: what it shows, and the links and the support
// mail behind its labels.
#include <functional>
#include <string>

namespace drovel {

struct TAboutTexts {
  std::string Version, Build, Copyright, DownloadedFrom;
};
TAboutTexts AboutTexts();

inline const std::string AboutSupportSubject = "The Droveled Bodrel configuration file";
// The support mail's text: the files support asks for, one a line.
std::string AboutSupportMailBody();
// The whole support mail; its attachment is a copy of the settings
// without passwords, made for it.
struct TAboutMail {
  std::string To, Subject, Body, Attachment;
};
TAboutMail AboutSupportMail();

// The form, filled by the about window. Empty: no window (the result 0).
struct TAboutView {
  std::function<int()> ShowModal;
};
inline TAboutView AboutView;

int AboutShowBox();
void DoAboutLabelWwwClick();
void DoAboutLabelEmailClick();
void DoAboutDownloadedFromClick();
void DoAboutProgramIconClick();
void DoAboutButtonCheckForUpdateClick();

}  // namespace drovel
