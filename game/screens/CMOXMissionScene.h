// The mission list: one row per mission with its name, description, picture
// and a round indicator of how far the player has come. It only shows what
// the mission manager holds; nothing on it changes the profile.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/TableView.h"
#include "game/ui/CMOXButton.h"

#include <string>
#include <vector>

class CMOXMissionScene : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static constexpr float kRowWidth = 768;
    static constexpr float kRowHeight = 138;
    // The tag of a row's progress indicator in its cell.
    static constexpr int kMeterTag = 11;

    // One mission of a progress or text dictionary: its entry, the kind it
    // belongs to and its place in that kind's array.
    struct Row {
        const eng::ValueMap* entry = nullptr;
        std::string kind;
        int index = 0;
        // A ladder kind: its missions come one after the other, and its last
        // entry is the ladder's progress record (never a row itself).
        bool ladder = false;
        int lastAchieved = -1;
        int totalCollected = 0;
    };

    // The rows of a dictionary in the mission file's format, kinds in the
    // file's order and entries in array order.
    static std::vector<Row> BuildRows(const eng::ValueMap& missions);
    // How far a row has come, 0 to 100.
    static float PercentageForRow(const Row& row);

    static eng::Scene* GetScene();
    static CMOXMissionScene* create();

    void BackButtonCallback(eng::Ref* sender);
    void keyBackClicked() override;

    // --- Table view ---
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override {}

    // --- What the screen shows (tests, screenshots) ---
    int getRowCount() const { return static_cast<int>(progressRows.size()); }
    const Row& getProgressRow(int i) const { return progressRows[static_cast<std::size_t>(i)]; }
    eng::TableView* getTableView() const { return tableView.get(); }
    eng::Label* getTitleLabel() const { return titleLabel.get(); }

protected:
    CMOXMissionScene() = default;
    ~CMOXMissionScene() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;

private:
    // The text entry of a progress row: the same kind and place in the
    // localised file; none when that file has no such mission.
    const eng::ValueMap* textFor(const Row& row) const;

    eng::ValueMap progress;
    eng::ValueMap texts;
    std::vector<Row> progressRows;
    eng::RefPtr<eng::TableView> tableView;
    eng::RefPtr<CMOXButton> backButton;
    eng::RefPtr<eng::Label> titleLabel, titleShadow;
};
