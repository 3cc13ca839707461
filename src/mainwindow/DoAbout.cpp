/*
 * Gathers the texts the about box shows and carries out the clicks on its labels. The texts are
 * put together afresh on each call from the settings and the open bodrel's name, so no state is
 * kept here. Links leave through slots as plain addresses, while the support mail is first built
 * as a whole and then passed on for sending.
 */
#include "mainwindow/DoAbout.h"

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/OnlineSlots.h"
#include "common/PagesSlots.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/MainEvents.h"

namespace drovel {

namespace {

const char* const AboutNotice = "Copyright (c) Drovel Pty Ltd. All rights reserved.";

// Replaces a trailing ".bxt" by ".log", so "Reds.bxt" gives "Reds.log"; a name without that ending
// comes back unchanged. The length test must come first, because size() - 4 would wrap round for a
// shorter name.
std::string LogOfBodrel(const std::string& file) {
  std::string log = file;
  if (log.size() >= 4 && StrSameText(log.substr(log.size() - 4), ".bxt")) log = log.substr(0, log.size() - 4) + ".log";
  return log;
}

}  // namespace

TAboutTexts AboutTexts() {
  return {StrTrim(IniVersionName()), "Build " + (IniStoredBuild.empty() ? ProgramBuild : IniStoredBuild), AboutNotice,
          CompanyWebSite};
}

std::string AboutSupportMailBody() {
  const std::string line(42, '-');
  const TStrList parts = {"",
                          line,
                          "File name information follows",
                          line,
                          "Run Log file:     " + LogFileName(),
                          "Configuration file: " + IniFileName,
                          "Bodrel file: " + OpenBodrelFile,
                          "Bodrel log:  " + LogOfBodrel(OpenBodrelFile)};
  std::string body;
  // The break goes before each part but the first. As the first part is empty, the text opens with
  // a line break and ends without one.
  for (size_t i = 0; i < parts.size(); ++i) body += (i ? "\r\n" : "") + parts[i];
  return body;
}

int AboutShowBox() { return AboutView.ShowModal ? AboutView.ShowModal() : 0; }

void DoMainHelpAbout() { AboutShowBox(); }

void DoAboutLabelWwwClick() { CallUp(PagesSlots.MainOpenUrl, CompanyWebSite); }

TAboutMail AboutSupportMail() {
  // A copy without passwords travels, never the settings file itself.
  return {CompanySupportEmail, AboutSupportSubject, AboutSupportMailBody(), IniWritePasswordFreeCopy()};
}

void DoAboutLabelEmailClick() {
  const TAboutMail mail = AboutSupportMail();
  UtilSendEmailTo(mail.To, mail.Subject, mail.Body, mail.Attachment);
}

void DoAboutDownloadedFromClick() { CallUp(PagesSlots.MainOpenUrl, CompanyOrderPage); }

void DoAboutProgramIconClick() {
  std::string site = CompanyWebSite;
  // The slash is added only when the address lacks one, so both spellings lead to the same page.
  if (!site.empty() && site.back() != '/') site += "/";
  CallUp(PagesSlots.MainOpenUrl, site + "remote-support.htm");
}

void DoAboutButtonCheckForUpdateClick() { CallUp(OnlineSlots.WebUpdateCheckNow); }

}  // namespace drovel
