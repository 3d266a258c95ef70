#include "registers/lookups/SzukanieRejestru.h"

#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QLabel>

TKvnComboBox* ListaSzukania(TkvnSeekForm& AForm, const QStringList& ALinie) {
    auto* combo = new TKvnComboBox(AForm.TopPanel);
    if (!ALinie.isEmpty())
        combo->SetLocalDictionary(ALinie);
    combo->OnChange = [form = &AForm](QWidget* sender) { form->OnChange(sender); };
    return combo;
}

TKvnCheckBox* WyborSzukania(TkvnSeekForm& AForm, const QString& ACaption) {
    auto* box = new TKvnCheckBox(ACaption, AForm.TopPanel);
    box->OnClick = [form = &AForm](QWidget* sender) { form->OnChange(sender); };
    return box;
}

QLabel* EtykietaSzukania(TkvnSeekForm& AForm, const QString& ACaption, QWidget* AControl) {
    auto* label = new QLabel(ACaption, AForm.TopPanel);
    label->setBuddy(AControl);
    return label;
}

void PokazKolumnyWyboru(TKvnDBGrid& AGrid, std::initializer_list<const char*> APola, bool AWidoczne) {
    for (const char* pole : APola)
        if (TKvnGridColumn* kolumna = AGrid.ColumnByFieldName(QString::fromLatin1(pole)))
            kolumna->Visible = AWidoczne;
}
