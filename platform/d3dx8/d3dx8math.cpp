// d3dx8math.cpp - vectors, matrices and planes in Direct3D's layout: row
// vectors (v' = v M), left-handed. Outputs may alias inputs, so each function
// computes into a local first.

#include "platform/d3dx8/d3dx8math.h"

#include <cmath>

//==============================================================================
// Vector operators
//==============================================================================
D3DXVECTOR3 operator+(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.x + b.x, a.y + b.y, a.z + b.z);
}
D3DXVECTOR3 operator-(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}
D3DXVECTOR3 operator-(const D3DXVECTOR3& a) { return D3DXVECTOR3(-a.x, -a.y, -a.z); }
D3DXVECTOR3 operator*(const D3DXVECTOR3& v, float s) { return D3DXVECTOR3(v.x * s, v.y * s, v.z * s); }
D3DXVECTOR3 operator*(float s, const D3DXVECTOR3& v) { return v * s; }
// One division and three multiplications, so the last bit may differ from dividing each component.
// A zero s is not caught here: it yields infinities or NaNs, which is why D3DXVec3Normalize tests
// the length first.
D3DXVECTOR3 operator/(const D3DXVECTOR3& v, float s) {
    float inv = 1.0f / s;
    return D3DXVECTOR3(v.x * inv, v.y * inv, v.z * inv);
}
// The sum is complete before it is assigned, so a += a is fine; the three operators below work the
// same way.
D3DXVECTOR3& operator+=(D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a = a + b; }
D3DXVECTOR3& operator-=(D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a = a - b; }
D3DXVECTOR3& operator*=(D3DXVECTOR3& v, float s) { return v = v * s; }
D3DXVECTOR3& operator/=(D3DXVECTOR3& v, float s) { return v = v / s; }
// Exact comparison without tolerance: values differing only by rounding are unequal, 0 equals -0,
// and a NaN component makes a vector unequal even to itself.
bool operator==(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool operator!=(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return !(a == b); }

//==============================================================================
// Matrix members
//==============================================================================
D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22,
                       float m23, float m24, float m31, float m32, float m33, float m34,
                       float m41, float m42, float m43, float m44) {
    _11 = m11, _12 = m12, _13 = m13, _14 = m14;
    _21 = m21, _22 = m22, _23 = m23, _24 = m24;
    _31 = m31, _32 = m32, _33 = m33, _34 = m34;
    _41 = m41, _42 = m42, _43 = m43, _44 = m44;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, this, &other);
    return out;
}

// Passes this as both output and input, which relies on D3DXMatrixMultiply finishing its local
// result before writing.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& other) {
    D3DXMatrixMultiply(this, this, &other);
    return *this;
}

// Compares as floats rather than bytes, so 0 and -0 match and a NaN never does.
bool D3DXMATRIX::operator==(const D3DXMATRIX& other) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != other.m[r][c]) return false;
    return true;
}

bool D3DXMATRIX::operator!=(const D3DXMATRIX& other) const { return !(*this == other); }

//==============================================================================
// Vectors
//==============================================================================
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }
float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

// Order matters: (1,0,0) x (0,1,0) is (0,0,1), and swapping the inputs negates it. Parallel inputs
// give the zero vector, which the look-at and plane builders then pass through D3DXVec3Normalize.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = *a + *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = *a - *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
    *out = *v * s;
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    float length = D3DXVec3Length(v);
    // The exact test guards the division. Components so small that their squares underflow also
    // reach a length of zero and come out as the zero vector.
    if (length == 0.0f) {
        *out = D3DXVECTOR3(0, 0, 0);
        return out;
    }
    *out = *v / length;
    return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // The input counts as having w = 1, so the fourth row is added whole: that is the translation.
    // The result's w is kept for the caller to divide by.
    D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41,
                  v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43,
                  v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    // A result with w = 2 and (4, 2, 6) becomes (2, 1, 3). With w = 0 there is no finite point,
    // and the zero factor returns the origin instead of infinities.
    float inv = r.w != 0.0f ? 1.0f / r.w : 0.0f;
    *out = D3DXVECTOR3(r.x * inv, r.y * inv, r.z * inv);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // Uses only the upper 3 x 3 part and does not renormalise: a scale of 2 turns (0,0,1) into
    // (0,0,2). Under uneven scaling a surface normal needs the inverse transpose to stay
    // perpendicular.
    D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31,
                  v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    *out = r;
    return out;
}

//==============================================================================
// Matrices
//==============================================================================
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// The match is exact, so a product that is the identity only up to rounding returns false.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return *m == identity;
}

// Entry (i, j) is row i of a times column j of b. Order shows in the fourth row: scaling by 2 then
// moving by 5 keeps the offset at 5, so x = 1 goes to 7; moving first makes the offset 10, and x =
// 1 goes to 12.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] +
                        a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

namespace {

// Cofactor expansion into the adjugate; det returns the determinant.
void adjugate(const D3DXMATRIX& a, float inv[16], float* det) {
    // Views the matrix as 16 floats in row order, so m[4 * r + c] is row r, column c; inv uses the
    // same layout. The adjugate is the transposed cofactor matrix, hence inv[0], inv[4], inv[8]
    // and inv[12] hold the cofactors of the first row, which the determinant at the end multiplies
    // by that row.
    const float* m = &a.m[0][0];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    // Second column of the adjugate: the cofactors of the matrix's second row. The next two groups
    // of four do the same for the third and fourth rows.
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
             m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
             m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
              m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
              m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    *det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

}  // namespace

// Shares the cofactor code with the inverse, so both agree on the value; the adjugate itself is
// discarded.
float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
    float inv[16], det;
    adjugate(*m, inv, &det);
    return det;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
    float inv[16], det;
    adjugate(*m, inv, &det);
    // Stored before the singularity test, so the caller gets the value even when the call returns
    // null.
    if (determinant) *determinant = det;
    // Also rejects a determinant that overflowed or is NaN. The zero test is exact: a nearly
    // singular matrix passes and may give very large entries, so a caller wanting a tolerance must
    // check the determinant.
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    float scale = 1.0f / det;
    // Scaling by (2, 4, 5) has determinant 40 and adjugate diagonal 20, 10, 8, 40, giving 0.5,
    // 0.25, 0.2, 1. By now inv holds everything needed, so out may be the input matrix.
    for (int i = 0; i < 16; ++i) (&out->m[0][0])[i] = inv[i] * scale;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    // With row vectors the offset belongs in the fourth row; in the fourth column it would change
    // w instead.
    out->_41 = x, out->_42 = y, out->_43 = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return out;
}

// The angle is in radians. Each row is where an axis lands: the second, (0, c, s), shows a
// positive angle turning +y towards +z.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// A positive angle turns +x towards +y, as the first row (c, s, 0) shows.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    D3DXMATRIX rz, rx, ry;
    D3DXMatrixRotationZ(&rz, roll);
    D3DXMatrixRotationX(&rx, pitch);
    D3DXMatrixRotationY(&ry, yaw);
    // The leftmost factor acts first on a row vector, so swapping these products changes the
    // orientation. The second call reads and writes out, which D3DXMatrixMultiply allows.
    D3DXMatrixMultiply(out, &rz, &rx);
    return D3DXMatrixMultiply(out, out, &ry);
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    // Builds the camera's axes: z towards the target, x from up x z, y from z x x. The last needs
    // no normalising, since z and x are already unit length and perpendicular. If eye equals at,
    // or up is parallel to the view direction, an axis collapses to zero and the matrix is
    // singular.
    D3DXVECTOR3 zaxis = *at - *eye, xaxis, yaxis;
    D3DXVec3Normalize(&zaxis, &zaxis);
    D3DXVec3Cross(&xaxis, up, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z,
                      yaxis.z, zaxis.z, 0, -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye),
                      -D3DXVec3Dot(&zaxis, eye), 1);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear,
                                       float zFar) {
    // fovY is the full vertical angle in radians: 90 degrees gives ys = 1, and an aspect of 16:9
    // then gives xs = 0.5625. The aspect must not be zero, nor the two depths equal.
    float ys = 1.0f / std::tan(fovY / 2.0f);
    float xs = ys / aspect;
    // The 1 in the third row copies view z into w, so depth is q * (z - zNear) / z. With planes at
    // 1 and 101, q is 1.01: z = 101 gives 1, but z = 2 already gives 0.505, so most of the range
    // is spent near the camera.
    float q = zFar / (zFar - zNear);
    *out = D3DXMATRIX(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear,
                              float zFar) {
    // Here w stays 1 and depth is linear: with planes at 10 and 110, q is 0.01 and z = 60 gives
    // 0.5. For a width of 800, x = 400 maps to 1. Width, height and the depth range must be
    // nonzero.
    float q = 1.0f / (zFar - zNear);
    *out = D3DXMATRIX(2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, q, 0, 0, 0,
                      -zNear * q, 1);
    return out;
}

//==============================================================================
// Planes
//==============================================================================
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
    // The order of the points picks the side the normal faces: (0,0,2), (1,0,2), (0,1,2) give n =
    // (0,0,1) and d = -2, and swapping the last two flips both. Points on one line give a zero
    // normal and d = 0.
    D3DXVECTOR3 e1 = *p2 - *p1, e2 = *p3 - *p1, n;
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    *out = D3DXPLANE(n.x, n.y, n.z, -D3DXVec3Dot(&n, p1));
    return out;
}

// Gives the signed distance when the normal has unit length, positive on the side it faces: for
// the plane z = 2 facing +z, (0,0,5) gives 3. With another normal length only the sign and zero
// keep their meaning.
float D3DXPlaneDotCoord(const D3DXPLANE* plane, const D3DXVECTOR3* v) {
    return plane->a * v->x + plane->b * v->y + plane->c * v->z + plane->d;
}
