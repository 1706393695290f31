// d3dx8math.h - the D3DX vector and matrix types and the operations the
// system calls: row vectors, left-handed, Direct3D's matrix layout. Every
// output may alias an input; every function returns its output.

#pragma once

#include "platform/d3d8/d3d8types.h"

struct D3DXVECTOR3 : public D3DVECTOR {
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float vx, float vy, float vz) {
        x = vx;
        y = vy;
        z = vz;
    }
};

D3DXVECTOR3 operator+(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
D3DXVECTOR3 operator-(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
D3DXVECTOR3 operator-(const D3DXVECTOR3& a);
D3DXVECTOR3 operator*(const D3DXVECTOR3& v, float s);
D3DXVECTOR3 operator*(float s, const D3DXVECTOR3& v);
D3DXVECTOR3 operator/(const D3DXVECTOR3& v, float s);
D3DXVECTOR3& operator+=(D3DXVECTOR3& a, const D3DXVECTOR3& b);
D3DXVECTOR3& operator-=(D3DXVECTOR3& a, const D3DXVECTOR3& b);
D3DXVECTOR3& operator*=(D3DXVECTOR3& v, float s);
D3DXVECTOR3& operator/=(D3DXVECTOR3& v, float s);
bool operator==(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
bool operator!=(const D3DXVECTOR3& a, const D3DXVECTOR3& b);

struct D3DXVECTOR4 {
    float x, y, z, w;
    D3DXVECTOR4() = default;
    D3DXVECTOR4(float vx, float vy, float vz, float vw) : x(vx), y(vy), z(vz), w(vw) {}
};

struct D3DXMATRIX : public D3DMATRIX {
    D3DXMATRIX() = default;
    D3DXMATRIX(const D3DMATRIX& other) : D3DMATRIX(other) {}
    D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
               float m24, float m31, float m32, float m33, float m34, float m41, float m42,
               float m43, float m44);

    float& operator()(unsigned row, unsigned column) { return m[row][column]; }
    float operator()(unsigned row, unsigned column) const { return m[row][column]; }

    D3DXMATRIX operator*(const D3DXMATRIX& other) const;  // this acts first
    D3DXMATRIX& operator*=(const D3DXMATRIX& other);
    bool operator==(const D3DXMATRIX& other) const;
    bool operator!=(const D3DXMATRIX& other) const;
};
static_assert(sizeof(D3DXMATRIX) == 64, "a matrix is 16 floats");

// a x + b y + c z + d = 0
struct D3DXPLANE {
    float a, b, c, d;
    D3DXPLANE() = default;
    D3DXPLANE(float pa, float pb, float pc, float pd) : a(pa), b(pb), c(pc), d(pd) {}
};

//==============================================================================
// Vectors
//==============================================================================
float D3DXVec3Length(const D3DXVECTOR3* v);
float D3DXVec3LengthSq(const D3DXVECTOR3* v);
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s);
// The zero vector stays the zero vector.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
// (x, y, z, 1) M, divided by the result's w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (x, y, z, 0) M: directions, no translation.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (x, y, z, 1) M.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);

//==============================================================================
// Matrices
//==============================================================================
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m);
// a b: a acts first.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
// The general inverse; a singular matrix gives null and leaves out alone.
// determinant, when given, receives the determinant.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
float D3DXMatrixDeterminant(const D3DXMATRIX* m);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);  // +angle turns +z towards +x
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
// Roll about z, then pitch about x, then yaw about y.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// Depth 0 at the near plane, 1 at the far plane.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear,
                                       float zFar);
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear,
                              float zFar);

//==============================================================================
// Planes
//==============================================================================
// Unit normal n = normalize((p2 - p1) x (p3 - p1)), d = -n . p1.
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3);
// a x + b y + c z + d
float D3DXPlaneDotCoord(const D3DXPLANE* plane, const D3DXVECTOR3* v);
