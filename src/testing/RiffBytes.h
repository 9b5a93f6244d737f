/*
 * Appends numbers, fixed-size names and chunks to a byte string; nested chunks are built from the
 * inside out, each finished Data becoming the body of the next.
 */
#pragma once
// Little-endian bytes and RIFF chunks, for tests that write soundfonts.
#include <cstdint>
#include <string>

struct TRiffBytes {
    std::string Data;
    void U8(uint8_t v) { Data.push_back(char(v)); }
    void U16(uint16_t v) { U8(uint8_t(v)), U8(uint8_t(v >> 8)); }
    void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
    // Cuts to size - 1 characters, so a zero always ends the name.
    void Name(const std::string& s, size_t size) {
        std::string n = s.substr(0, size - 1);
        n.resize(size, '\0');
        Data += n;
    }
    void Chunk(const char* id, const std::string& body) {
        Data += std::string(id, 4);
        U32(uint32_t(body.size()));
        Data += body;
        // The pad byte is not in the stored size: a body of 3 bytes says 3 but takes 4.
        if (body.size() % 2) U8(0);
    }
    void List(const char* type, const std::string& body) { Chunk("LIST", std::string(type, 4) + body); }
};
