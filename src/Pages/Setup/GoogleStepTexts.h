#pragma once

#include <QString>
#include <QStringList>

namespace Lumio {

class ReportPeriod;

// The words of the two wizard pages of the Google route: signing in, and
// choosing the month's Drive folder and Google Sheet. Guide texts mark
// bold words with "**".
namespace GoogleStepTexts {

QString signInTitle();
QString signInIntro();
QString howItWorksHeading();
QStringList howItWorks(); // four, numbered from 1
QString connectedLabel(const QString &email);
QString browserHint();
QString fallbackNote();

// "Pilih folder & Google Sheet September." (the month without its year).
QString reportTitle(const ReportPeriod &period);
QString notSignedIn();
QString reportLeadIn();
QStringList reportSteps(const ReportPeriod &period); // three, numbered from 1

} // namespace GoogleStepTexts

} // namespace Lumio
