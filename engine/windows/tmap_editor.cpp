#include "engine/windows/tmap_editor.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/text_formatter.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map.h"
#include "engine/render/tm_book_list.h"
#include "engine/render/tm_outline_list.h"

namespace {

// Typed names fill their arrays; they end inside them.
void Terminate(TMapEditorRecord* record) {
    record->name[sizeof record->name - 1] = '\0';
    record->brushName[sizeof record->brushName - 1] = '\0';
    record->bookName[sizeof record->bookName - 1] = '\0';
    record->libraryName[sizeof record->libraryName - 1] = '\0';
}

bool Unnamed(const char* name) {
    return name[0] == '\0' || name[0] == ' ';
}

} // namespace

TMapEditor::TMapEditor(MWin* parent, uint32_t windowFlags, SpriteManager* sprites, TMap* mapWindow, uint16_t controlId)
    : MWin(parent) {
    SetSpriteManager(sprites);
    SetPaintCallback(TMapEditorPaintCallback);
    SetMessageCallback(TMapEditorCallback);
    SetDrawStyle(kStyleFill);
    SetBackColour(0xB6B6B6);
    SetID(controlId);
    SetFlags(QueryFlags() | windowFlags | kRgbColours);
    mapWindow_ = mapWindow;
    if (mapWindow_) {
        mapParent_ = mapWindow_->QueryParent();
        mapWindow_->SetEditor(this);
    }
    if (parent) {
        SetPosition(static_cast<int16_t>(parent->QueryWidth() - kPanelWidth), 0);
        SetSize(kPanelWidth, parent->QueryHeight());
    }
    record_ = TMapEditorRecord{};
    Hide(0);
    AddEditorOutline();
}

TMapEditor::~TMapEditor() {
    if (mapWindow_ && mapWindow_->QueryEditor() == this)
        mapWindow_->SetEditor(nullptr);
    while (TMOutlineList* rule = outlines_) {
        rule->RemoveFromList(&outlines_);
        delete rule;
    }
    DeleteAllChildren();
}

void TMapEditor::AddEditorOutline() {
    TMOutlineList::AddOutline(&outlines_, 1, 0, kSolidMarks, kSolidMarks, 0x2020FF);
}

void TMapEditor::ShowEditor(int on) {
    if (!mapWindow_)
        return;
    if (on) {
        savedX_ = mapWindow_->QueryX();
        savedY_ = mapWindow_->QueryY();
        savedWidth_ = mapWindow_->QueryWidth();
        savedHeight_ = mapWindow_->QueryHeight();
        if (QueryParent())
            QueryParent()->AddChild(mapWindow_, 0);
        mapWindow_->Show();
        ArrangeWithEditor(1);
        mapWindow_->SetEditMode(1);
        if (TMapListOwner* owner = mapWindow_->QueryListOwner())
            owner->ReadMaps(nullptr, 0);
        return;
    }
    if (TMapListOwner* owner = mapWindow_->QueryListOwner())
        owner->EndEdit();
    ArrangeWithEditor(0);
    if (mapParent_)
        mapParent_->AddChild(mapWindow_, 0);
    mapWindow_->SetPosition(savedX_, savedY_);
    mapWindow_->SetSize(savedWidth_, savedHeight_);
    mapWindow_->SetEditMode(0);
    Hide(1);
}

void TMapEditor::ArrangeWithEditor(int on) {
    MWin* parent = QueryParent();
    if (!mapWindow_ || !parent)
        return;
    mapWindow_->SetPosition(0, 0);
    if (on) {
        mapWindow_->SetSize(static_cast<int16_t>(parent->QueryWidth() - QueryWidth()), parent->QueryHeight());
        Show();
    } else {
        mapWindow_->SetSize(parent->QueryWidth(), parent->QueryHeight());
        Hide(1);
    }
}

void TMapEditor::SelectMap(TileMap* map) {
    selected_ = map;
    MapSelected();
}

void TMapEditor::MapSelected() {
    if (mapWindow_)
        for (TileMap* map = mapWindow_->QueryMapList(); map; map = map->QueryNext())
            map->SetEditing(0);
    if (!selected_)
        return;
    std::strncpy(record_.name, selected_->QueryName(), sizeof record_.name - 1);
    record_.scale = static_cast<uint32_t>(selected_->QueryZoom());
    record_.width = static_cast<uint32_t>(selected_->QueryWidth());
    record_.height = static_cast<uint32_t>(selected_->QueryHeight());
    record_.baseWidth = static_cast<uint32_t>(selected_->QueryBaseWidth());
    record_.baseHeight = static_cast<uint32_t>(selected_->QueryBaseHeight());
    if (selected_->QueryTileLayerOn())
        record_.options |= TMapEditorRecord::kVisible;
    else
        record_.options &= ~TMapEditorRecord::kVisible;
    selected_->SetEditing(1);
}

void TMapEditor::PaintAt(int16_t x, int16_t y) {
    TileMap* map = selected_;
    if (!map || !map->QuerySquarePixelWidth() || !map->QuerySquarePixelHeight())
        return;
    const int32_t column = map->ViewToMapX(x) / map->QuerySquarePixelWidth();
    const int32_t row = map->ViewToMapY(y) / map->QuerySquarePixelHeight();
    if (!map->IsInside(column, row))
        return;
    Terminate(&record_);
    const uint32_t options = record_.options;
    if (record_.mode == TMapEditorRecord::kModeBrush) {
        if (options & TMapEditorRecord::kDraw) {
            if (TileBrush* brush = map->SelectBrush(record_.brushName))
                brush->Paint(map, column, row, 0);
        } else if (options & TMapEditorRecord::kErase) {
            map->SetCell(column, row, 0, kEraseCode);
        }
    } else if (record_.mode == TMapEditorRecord::kModeFlags) {
        if (options & TMapEditorRecord::kSolidOn)
            map->SetCell(column, row, 0, kSolidMarks, kSolidMarks);
        else if (options & TMapEditorRecord::kSolidOff)
            map->SetCell(column, row, 0, kSolidMarks, 0);
    }
}

void TMapEditor::UpdateReadout(int16_t x, int16_t y) {
    TileMap* map = selected_;
    if (!map)
        return;
    const int32_t px = map->ViewToMapX(x), py = map->ViewToMapY(y);
    record_.pixelX = static_cast<uint32_t>(px);
    record_.pixelY = static_cast<uint32_t>(py);
    record_.tileX = static_cast<uint32_t>(map->PixelToColumn(px));
    record_.tileY = static_cast<uint32_t>(map->PixelToRow(py));
}

bool TMapEditor::IsSafeLibraryName(const char* name) {
    return TMBookList::IsSafeBookName(name);
}

void TMapEditor::ShowMessage(const char* title, const std::string& text, uint32_t confirmation) {
    messageTitle_ = title;
    messageText_ = text;
    pending_ = confirmation;
    DebugMessageF("Map editor: %s: %s", title, text.c_str());
}

void TMapEditor::SaveMaps() {
    TMapListOwner* owner = mapWindow_ ? mapWindow_->QueryListOwner() : nullptr;
    Terminate(&record_);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // The block stays the owner's: it keeps the last one it compiled and frees it itself.
    if (!owner || owner->CompileMaps(&data, &size) != 0 || !data) {
        ShowMessage("Error", "Unable to compile map data into a block for saving.", 0);
        return;
    }
    Library* library = owner->QueryLibrary();
    uint32_t stored = 0;
    if (!IsSafeLibraryName(record_.libraryName) || !library ||
        library->AddLibrary(record_.libraryName, record_.bookName, owner->QueryBlockType(), data, size, &stored,
                            Library::kCreate | Library::kReplace | Library::kCompress) != ERRORSTATUS_OK) {
        ShowMessage("Error", "Error writing map data to disk.", 0);
        return;
    }
    ShowMessage("Notice", "Map library successfully written to disk.", 0);
}

void TMapEditor::LoadMaps() {
    TMapListOwner* owner = mapWindow_ ? mapWindow_->QueryListOwner() : nullptr;
    Library* library = owner ? owner->QueryLibrary() : nullptr;
    Terminate(&record_);
    if (!library || !IsSafeLibraryName(record_.libraryName) ||
        library->RegisterBlocks(record_.libraryName, owner->QueryBlockType()) != ERRORSTATUS_OK) {
        ShowMessage("Error", FormatText("Unable to locate library %s", {record_.libraryName}), 0);
        return;
    }
    void* data = nullptr;
    uint32_t size = 0;
    if (library->RequestLibrary(record_.bookName, &data, &size) != ERRORSTATUS_OK || !data) {
        ShowMessage("Error", FormatText("Unable to locate book %s", {record_.bookName}), 0);
        return;
    }
    if (owner->ReadMaps(static_cast<const uint8_t*>(data), size) != 0)
        ShowMessage("Error", FormatText("Unable to process map %s", {record_.bookName}), 0);
    library->ReleaseLibrary(&data);
}

uint32_t TMapEditor::HandleMessage(uint32_t message, MWinValue p1, uint32_t) {
    const uint16_t code = MessageCode(message);
    const uint16_t control = static_cast<uint16_t>(message & 0xFFFF);
    if (code == kEventPopupAccepted) {
        if (p1 == kLoadButton || p1 == kSaveButton) {
            pending_ = 0;
            if (p1 == kLoadButton)
                LoadMaps();
            else
                SaveMaps();
            return 1;
        }
        return 0;
    }
    if (code == kEventActivated && (control == kLoadButton || control == kSaveButton)) {
        Terminate(&record_);
        if (Unnamed(record_.bookName)) {
            ShowMessage("Error", "Book does not have a name", 0);
        } else if (Unnamed(record_.libraryName)) {
            ShowMessage("Error", "Library does not have a name", 0);
        } else if (control == kSaveButton) {
            if (mapWindow_ && mapWindow_->QueryListOwner())
                mapWindow_->QueryListOwner()->EndEdit();
            ShowMessage("Save Confirmation", "Save this Map?", kSaveButton);
        } else {
            ShowMessage("Load Confirmation", "Replace current maps with ones from disk?", kLoadButton);
        }
        return 1;
    }
    if (code == kEventEntryEnter && selected_) {
        switch (control) {
        case 10:
            selected_->ResizeMap(static_cast<int32_t>(record_.width), selected_->QueryHeight());
            return 1;
        case 11:
            selected_->ResizeMap(selected_->QueryWidth(), static_cast<int32_t>(record_.height));
            return 1;
        case 14:
        case 15:
            selected_->SetBaseSize(static_cast<int32_t>(record_.baseWidth), static_cast<int32_t>(record_.baseHeight));
            return 1;
        default:
            return 0;
        }
    }
    return 0;
}

void TMapEditorPaintCallback(MWin* window) {
    DefaultPaint(window);
    window->InvalidateAll(1);
}

uint32_t TMapEditorCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    return window ? static_cast<TMapEditor*>(static_cast<MWin*>(window))->HandleMessage(message, p1, p2) : 0;
}
