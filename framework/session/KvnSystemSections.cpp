#include "framework/session/KvnSystemSections.h"

#include "framework/text/KvnFunc.h"

namespace {

const QString kDefaultsGroup = QStringLiteral("PF_0:");

QStringList Names(const QString& list) {
    QStringList names;
    QString rest = list;
    while (!rest.isEmpty()) {
        const QString name = CutToken(rest, u';').trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

template <typename Wanted> QString FilterSections(const QString& text, Wanted wanted) {
    const TKvnParamList source(text);
    TKvnParamList result;
    for (const QString& name : source.SectionNames()) {
        if (wanted(name))
            result.SetSection(name, TextToLines(source.SectionText(name)), aplmClear);
    }
    return result.ParamText();
}

QString YearGroup(int year) {
    return QString::number(year);
}

bool InGroup(const QString& name, const QString& group) {
    return name.startsWith(group + u':', Qt::CaseInsensitive);
}

} // namespace

bool IsSectionInList(const QString& name, const QString& list) {
    return Names(list).contains(name.trimmed(), Qt::CaseInsensitive);
}

QString KeepSections(const QString& text, const QString& list) {
    return FilterSections(text, [&list](const QString& name) { return IsSectionInList(name, list); });
}

QString DropSections(const QString& text, const QString& list) {
    return FilterSections(text, [&list](const QString& name) { return !IsSectionInList(name, list); });
}

QString SelectStoredSections(const TKvnParamList& base, const QString& text, const QString& list) {
    const QString upperList = list.toUpper();
    // A dictionary the built-in texts name but leave empty is the installation's to fill (the
    // discharge modes, the health-ministry codes): only filled built-in ones are protected.
    return FilterSections(text, [&](const QString& name) {
        return !base.IsSection(name) || base.SectionText(name).trimmed().isEmpty() ||
               upperList.contains(name.toUpper());
    });
}

QString TakeGroupSections(const QString& text, int year) {
    return LinesToText(TKvnParamList(text).WriteToStrings(YearGroup(year)));
}

QString DropGroupSections(const QString& text, int year) {
    const QString group = YearGroup(year);
    return FilterSections(text, [&group](const QString& name) { return !InGroup(name, group); });
}

QString CopyDefaultSections(const QString& text, const QString& names) {
    TKvnParamList list(text);
    // The default exists even when the section does not, so that an entity's own section is
    // still switched in by the application object.
    for (const QString& name : Names(names))
        list.SetSection(kDefaultsGroup + name, TextToLines(list.SectionText(name)), aplmClear);
    return list.ParamText();
}

QString DropDefaultSections(const QString& text, const QString& names) {
    TKvnParamList list(text);
    for (const QString& name : Names(names))
        list.DelSection(kDefaultsGroup + name);
    return list.ParamText();
}
