/*
 * Checks the registry helpers for reading, writing and deleting against a real key under
 * HKEY_CURRENT_USER. The fixture deletes the whole test key before and after each test, so no test
 * sees values of another. Where the exact stored bytes matter, StoreRaw and ReadRawValue go to the
 * Windows API directly, so that a fault in the helpers cannot hide itself by being made in both
 * directions.
 */
#include "../../engine/Registry.h"

#include "RegistrySnapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char kTestKey[] = "Software\\TessarineRegistryTest";
const char kTestSubkey[] = "Software\\TessarineRegistryTest\\Sub";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegistryTree(HKEY_CURRENT_USER, kTestKey); }
    void TearDown() override { DeleteRegistryTree(HKEY_CURRENT_USER, kTestKey); }

    // Stores exactly length bytes: the byte after them is not a NUL, so the system
    // cannot add one of its own.
    void StoreRaw(const char* name, DWORD type, const std::string& bytes) {
        const std::string guarded = bytes + "X";
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(guarded.data()),
                       static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }

    bool Read(const char* name, char* buffer, DWORD size, DWORD type = REG_SZ) {
        // Filling the buffer with a visible character makes a missing terminator show up, which
        // zeros already in the buffer would hide.
        std::memset(buffer, 'Z', size);
        return ReadRegValue(name, buffer, size, HKEY_CURRENT_USER, kTestKey, type);
    }
};

TEST_F(RegistryTest, TextStoredWithoutItsNulIsReadBackTerminated) {
    StoreRaw("Text", REG_SZ, "abc");
    char buffer[16];
    ASSERT_TRUE(Read("Text", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(RegistryTest, TextWithoutRoomForItsNulIsRefused) {
    // Four letters fill the four-byte buffer and leave no place for a NUL, while "abc" with its
    // stored NUL is also four bytes and fits exactly.
    StoreRaw("Full", REG_SZ, "abcd");
    StoreRaw("Fits", REG_SZ, std::string("abc") + '\0');
    char buffer[4];
    EXPECT_FALSE(Read("Full", buffer, sizeof buffer));
    ASSERT_TRUE(Read("Fits", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(RegistryTest, ValueOfAnotherTypeOrMissingIsNotRead) {
    StoreRaw("Text", REG_SZ, "abc");
    char buffer[16];
    EXPECT_FALSE(Read("Text", buffer, sizeof buffer, REG_BINARY));
    EXPECT_FALSE(Read("Missing", buffer, sizeof buffer));
    // The subkey is not created in this test, so this covers a missing key, and the line before it
    // a missing value.
    EXPECT_FALSE(ReadRegValue("Text", buffer, sizeof buffer, HKEY_CURRENT_USER, kTestSubkey, REG_SZ));
}

TEST_F(RegistryTest, BinaryValueReportsItsLengthAndTooLongOneFails) {
    // The zeros inside the data would cut it short if it were handled as text.
    const BYTE data[5] = {1, 0, 2, 0, 3};
    ASSERT_TRUE(WriteRegValue("Data", data, sizeof data, HKEY_CURRENT_USER, kTestKey, REG_BINARY));
    BYTE buffer[8] = {};
    DWORD length = 0;
    ASSERT_TRUE(ReadRegValue("Data", buffer, sizeof buffer, HKEY_CURRENT_USER, kTestKey, REG_BINARY, &length));
    EXPECT_EQ(length, sizeof data);
    EXPECT_EQ(std::memcmp(buffer, data, sizeof data), 0);
    // Five stored bytes do not fit into the four offered, and the call must fail instead of
    // returning a part.
    EXPECT_FALSE(ReadRegValue("Data", buffer, 4, HKEY_CURRENT_USER, kTestKey, REG_BINARY));
}

TEST_F(RegistryTest, WriteCreatesMissingKeysAndDeleteRemovesValueThenKey) {
    ASSERT_TRUE(WriteRegText("Name", "value", HKEY_CURRENT_USER, kTestSubkey));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadRawValue(HKEY_CURRENT_USER, kTestSubkey, "Name", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // Compares just the five letters, leaving out whatever terminator is stored after them.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 5), "value");

    EXPECT_TRUE(DeleteRegKeyOrValue(HKEY_CURRENT_USER, kTestSubkey, "Name"));
    EXPECT_FALSE(ReadRawValue(HKEY_CURRENT_USER, kTestSubkey, "Name", type, data));
    EXPECT_FALSE(DeleteRegKeyOrValue(HKEY_CURRENT_USER, kTestSubkey, "Name"));

    // A null value name asks for the key itself to be deleted; doing it a second time must fail
    // because the key is gone.
    EXPECT_TRUE(DeleteRegKeyOrValue(HKEY_CURRENT_USER, kTestSubkey, nullptr));
    CRegistryKey gone;
    EXPECT_FALSE(gone.Open(HKEY_CURRENT_USER, kTestSubkey, KEY_READ));
    EXPECT_FALSE(DeleteRegKeyOrValue(HKEY_CURRENT_USER, kTestSubkey, nullptr));
}

} // namespace
