#pragma once

#include "framework/dataset/KvnOpenDataField.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <any>
#include <memory>
#include <type_traits>
#include <vector>

class TKvnOpenDataObject;

// What a bound control keeps per binding, to find its value again and to unregister. KeyName and
// KeyOpenDataField stay empty for single-value controls. Nothing here is owned.
struct TKvnOpenDataControlRecord {
    QString Name;
    TKvnOpenDataObject* OpenDataObject = nullptr;
    TKvnOpenDataField* OpenDataField = nullptr;
    QString KeyName;
    TKvnOpenDataField* KeyOpenDataField = nullptr;
};

// Named values shared by a window's controls and its workflow code without a dataset, plus named
// references to objects it does not own and the workflow's state word. Names are compared
// without regard to letter case and keep their order. The base of the workflow objects.
//
// The fields are owned: clearing or freeing the object tells every registered control (its
// unregister handler) before the field goes.
class TKvnOpenDataObject {
public:
    TKvnOpenDataObject() = default;
    TKvnOpenDataObject(const TKvnOpenDataObject&) = delete;
    TKvnOpenDataObject& operator=(const TKvnOpenDataObject&) = delete;
    virtual ~TKvnOpenDataObject();

    // The field of that name, created when missing, with one more registration. The control then
    // writes its current value into the field, which tells the other controls.
    TKvnOpenDataField* RegisterControl(const QString& name, QObject* control, QObject* controlLabel,
                                       TOnOpenDataChange onOpenDataChange,
                                       TOnOpenDataUnRegister onOpenDataUnRegister);
    // Every registration of the control under that name goes; a field left without any then
    // holds the number 0. An unknown name does nothing.
    void UnRegisterControl(const QString& name, const QObject* control);

    // Created with an empty value when missing; never fails.
    TKvnOpenDataField* FieldByName(const QString& name);
    TKvnOpenDataField* FindField(const QString& name) const;
    // Null outside the range.
    TKvnOpenDataField* GetField(int index) const;
    int Count() const { return int(m_fields.size()); }
    QString FieldName(int index) const;

    // Every value of the other object, in its order, into the field of the same name here
    // (telling its controls), then the state. References and visibility stay as they are.
    void Copy(const TKvnOpenDataObject& org);
    void ClearFields();

    // Shows or hides the registered controls and their labels of a known name.
    void SetFieldVisible(const QString& name, bool visible);
    // False for an unknown name.
    bool GetFieldVisible(const QString& name) const;
    void SetAllVisible(bool visible);

    const QString& State() const { return m_state; }
    void SetState(const QString& state) { m_state = state; }

    // Named references, not owned. A QObject is held through QPointer and reads as none once it
    // has been destroyed. Storing none removes the name.
    void SetKvnObject(const QString& name, QObject* object);
    QObject* GetKvnObject(const QString& name) const;
    // Objects that are not QObjects (a dataset field, say) are read back as the type stored.
    template <class T>
    requires(!std::is_base_of_v<QObject, T>) void SetKvnObject(const QString& name, T* object) {
        SetReference(name, nullptr, object ? std::any(object) : std::any());
    }
    template <class T> T* GetKvnObject(const QString& name) const {
        const Reference* reference = FindReference(name);
        if (!reference)
            return nullptr;
        if constexpr (std::is_base_of_v<QObject, T>) {
            return dynamic_cast<T*>(reference->object.data());
        } else {
            T* const* plain = std::any_cast<T*>(&reference->plain);
            return plain ? *plain : nullptr;
        }
    }

private:
    struct Entry {
        QString name;
        std::unique_ptr<TKvnOpenDataField> field;
    };
    struct Reference {
        QString name;
        QPointer<QObject> object;
        std::any plain;
    };

    int IndexOf(const QString& name) const;
    void SetReference(const QString& name, QObject* object, std::any plain);
    const Reference* FindReference(const QString& name) const;

    std::vector<Entry> m_fields;
    std::vector<Reference> m_objects;
    QString m_state;
};
