#include "pharmacy/import/KvnComboNavigator.h"

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"

#include <QSignalBlocker>
#include <QVariantList>

namespace {

bool Przegladany(const KvnDataSet* d) {
    return d && d->Active() && d->State() == KvnDataSetState::Browse;
}

} // namespace

TKvnComboNavigator::TKvnComboNavigator(QWidget* parent) : TKvnComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_changing)
            Changed();
    });
}

TKvnComboNavigator::~TKvnComboNavigator() = default;

void TKvnComboNavigator::LoadDictionary(const QString& ANewKey) {
    QStringList lines;
    KvnDataSet* d = m_dataSource ? m_dataSource->DataSet() : nullptr;
    if (Przegladany(d) && d->FindField(NameDataField)) {
        const std::vector<KvnField*> keys = d->FieldsByNames(KeyDataField);
        const KvnField& name = d->FieldByName(NameDataField);
        d->DisableControls();
        const KvnBookmark mark = d->GetBookmark();
        try {
            for (d->First(); !d->Eof(); d->Next()) {
                QStringList parts;
                for (const KvnField* k : keys)
                    if (const QString v = k->AsString().trimmed(); !v.isEmpty())
                        parts << v;
                if (parts.isEmpty())
                    continue;
                lines << parts.join(u';') + u'=' + name.AsString().trimmed();
            }
            if (d->BookmarkValid(mark))
                d->GotoBookmark(mark);
        } catch (...) {
            d->EnableControls();
            throw;
        }
        d->EnableControls();
    }
    {
        m_changing = true;
        SetLocalDictionary(lines);
        if (!lines.isEmpty()) {
            const QString key = !ANewKey.isEmpty() ? ANewKey : lines.constFirst().section(u'=', 0, 0);
            SetInit(key);
        } else {
            SetInit({});
        }
        m_changing = false;
    }
    Changed();
}

void TKvnComboNavigator::Wybierz(const QString& key) {
    SetValue(key);
}

void TKvnComboNavigator::Changed() {
    const auto back = [this] {
        m_changing = true;
        SetValue(m_last);
        m_changing = false;
    };
    if (ReadOnly() && Value() != m_last) {
        back();
        return;
    }
    if (BeforeChange) {
        try {
            BeforeChange(*this);
        } catch (...) {
            back();
            throw;
        }
    }
    const QString value = Value();
    KvnDataSet* d = m_dataSource ? m_dataSource->DataSet() : nullptr;
    if (!value.isEmpty() && Przegladany(d)) {
        if (!KeyDataField.contains(u';') && d->FindField(KeyDataField)) {
            d->Locate(KeyDataField, value);
        } else {
            QVariantList values;
            for (const QString& part : value.split(u';'))
                values << part;
            d->Locate(KeyDataField, QVariant(values));
        }
    }
    m_last = value;
    if (OnNavigatorChange)
        OnNavigatorChange(*this);
}
