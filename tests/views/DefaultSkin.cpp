#include "DefaultSkin.h"

#include "engine/Utility.h"

CSkinData& DefaultSkin() {
    static CSkinData* skin = [] {
        const CString folder = GetModuleFolder() + "Skins\\default\\";
        auto* loaded = new CSkinData;
        loaded->SetSkinFolder(folder);
        loaded->SetFaceFilePath(folder + "FaceDatas.inf");
        loaded->SetButtonFilePath(folder + "ButsData.inf");
        loaded->Load();
        // The shipped files stay as they are: the store writes nothing back.
        loaded->SetFaceFilePath("");
        return loaded;
    }();
    return *skin;
}
