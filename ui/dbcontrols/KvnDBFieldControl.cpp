#include "ui/dbcontrols/KvnDBFieldControl.h"

#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"

TKvnControl* KvnDBFieldControl(QWidget* AParent, KvnDataSource* ASource, const QString& AField,
                               const QString& ADictionary, QWidget*& AWidget) {
    TKvnControl* control = nullptr;
    if (!ADictionary.isEmpty()) {
        auto* combo = new TKvnDBComboBox(AParent);
        combo->SetDataSource(ASource);
        combo->SetDataField(AField);
        if (ADictionary.contains(u'='))
            combo->SetLocalDictionary(ADictionary.split(u'\n'));
        else
            combo->SetDictionary(ADictionary);
        control = combo;
        AWidget = combo;
    } else {
        auto* edit = new TKvnDBEdit(AParent);
        edit->SetDataSource(ASource);
        edit->SetDataField(AField);
        control = edit;
        AWidget = edit;
    }
    AWidget->setObjectName(QStringLiteral("e") + AField);
    return control;
}

TKvnDBEdit* KvnDBFieldEdit(QWidget* AParent, KvnDataSource* ASource, const char* AField, bool AReadOnly) {
    auto* e = new TKvnDBEdit(AParent);
    e->setObjectName(QStringLiteral("e") + QString::fromLatin1(AField));
    e->SetDataSource(ASource);
    e->SetDataField(QString::fromLatin1(AField));
    e->SetReadOnly(AReadOnly);
    return e;
}
